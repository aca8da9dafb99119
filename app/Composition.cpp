/*
 * Hands the shell a set of factory lambdas for views and tool windows, so that it can create them
 * without knowing their classes, and then gives the application object its gage delivery.
 */
#include "app/Composition.h"

#include "charts/overview/VtrDudud.h"
#include "charts/view/Quorinch.h"
#include "entry/gage/GageDeliveryImpl.h"
#include "entry/info/SubgroupInfoDlg.h"
#include "entry/pad/AttributePadDlg.h"
#include "entry/view/SgrpView.h"
#include "shell/DocTemplate.h"
#include "shell/Initfrm.h"
#include "shell/QuorinApp.h"

void RegisterViews()
{
    using Kind = CMultiDocTemplate::Kind;
    CMultiDocTemplate::RegisterViewMaker(Kind::Chart, [](CQuorinDoc* doc) { return new CQuorinChart(doc); });
    CMultiDocTemplate::RegisterViewMaker(Kind::Overview, [](CQuorinDoc* doc) { return new CVtrDudud(doc); });
    CMultiDocTemplate::RegisterViewMaker(Kind::Entry, [](CQuorinDoc* doc) { return new CSgrpView(doc); });
    CInitFrame::RegisterToolWindowMakers({
        [](CInitFrame& frame) -> QWidget* { return new CAttributePadDlg(&frame); },
        [](CInitFrame& frame, platform::InfoWindowLayout* made) -> QWidget* {
            // The caller gets the window as a plain QWidget and its layout through made, which is
            // written unchecked and so must not be null.
            auto* info = new CSubgroupInfoDlg(&frame);
            *made = info->CurrentLayout();
            return info;
        },
    });
}

void ComposeProgram(CQuorinApp& app)
{
    RegisterViews();
    app.m_pGageDelivery = std::make_unique<GageDeliveryImpl>(app.m_CommManager);
}
