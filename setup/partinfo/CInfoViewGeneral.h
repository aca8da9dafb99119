#pragma once
// "General Info" (template 145): what the Part file behind a chart or entry
// window holds (where it lies, its identification, its characteristics)
// and the current characteristic's name, subgroup count and
// specifications. Nothing on it can be edited.
#include "platform/ui/PropertySheet.h"

#include <QString>

class CQuorinDoc;

class CInfoViewGeneral : public platform::PropertyPage {
    Q_OBJECT
public:
    static constexpr int kCharListId = 1040;
    static constexpr int kFileNameId = 1041;
    static constexpr int kDescriptionId = 1042;
    static constexpr int kCustomerNameId = 1043;
    static constexpr int kCustomerCodeId = 1044;
    static constexpr int kRevisionId = 1045;
    static constexpr int kCreationDateId = 1046;
    static constexpr int kUslId = 1047;
    static constexpr int kTargetId = 1048;
    static constexpr int kLslId = 1049;
    static constexpr int kPartGroupId = 1050;
    static constexpr int kNameLineId = 1052;
    static constexpr int kSubgroupLineId = 1053;

    explicit CInfoViewGeneral(CQuorinDoc& doc, QWidget* parent = nullptr);

    // Reads the document once, when the page first shows.
    void OnInitDialog() override;
    void LoadValues() override;
    bool StoreValues() override { return true; }

    QString m_FileName;
    QString m_Description;
    QString m_CustomerName;
    QString m_CustomerCode;
    QString m_Revision;
    QString m_CreationDate;
    QString m_USL;
    QString m_Target;
    QString m_LSL;

private:
    void FillCharacteristicList();
    void FillSpecifications();

    CQuorinDoc& m_Doc;
};
