// The chart for other programs: Edit > Copy puts the SVG beside the image,
// and a drag out of the window carries the same picture, the SVG and a PNG
// file named after the Part number and characteristic.
#include "platform/draw/RecordingDC.h"
#include "platform/ui/PictureData.h"
#include "tests/shell/copy/ChartWindowFixture.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

constexpr int kCopy = 57634;

class ChartPictureTest : public ChartWindowFixture {
protected:
    // The texts the chart draws: its titles, header lines and statistics.
    static QStringList DrawnTexts(CQuorinChart* chart)
    {
        platform::RecordingDC recording(chart->size());
        chart->OnDraw(recording);
        QStringList texts;
        for (const platform::DrawItem& item : recording.Texts())
            if (!item.text.trimmed().isEmpty())
                texts << item.text;
        return texts;
    }

    static QImage Rendered(const QByteArray& svg, QSize size)
    {
        QSvgRenderer renderer(svg);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }

    // The share of the pixels of `area` that two pictures have alike.
    static double Alike(const QImage& a, const QImage& b, const QRect& area)
    {
        int same = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                same += a.pixel(x, y) == b.pixel(x, y);
        return double(same) / (area.width() * area.height());
    }

    // What a vector editor reads: valid SVG of the window's size that draws
    // every text of the chart, and whose plots look as on the screen.
    static void ExpectChartSvg(CQuorinChart* chart, const QByteArray& svg, const QImage& screen)
    {
        QSvgRenderer renderer(svg);
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), chart->size()));
        const QString text = QString::fromUtf8(svg);
        const QStringList drawn = DrawnTexts(chart);
        ASSERT_TRUE(drawn.contains("Averages")) << drawn.join("|").toStdString();
        ASSERT_TRUE(drawn.contains("PN#: PN101"));
        ASSERT_TRUE(drawn.contains("Char: " + kKey));
        for (const QString& item : drawn)
            EXPECT_TRUE(text.contains(item.toHtmlEscaped())) << item.toStdString();
        // The plots, and the value axes beside them that a band drawn wider
        // than its plot would cover.
        const QImage rendered = Rendered(svg, chart->size());
        for (const QRect& plot : chart->m_PlotImageRect) {
            EXPECT_GT(Alike(rendered, screen, plot), 0.9);
            EXPECT_GT(Alike(rendered, screen, QRect(0, plot.top(), plot.left(), plot.height())), 0.75);
        }
    }
};

TEST_F(ChartPictureTest, CopyPutsTheSvgBesideTheImage)
{
    CQuorinChart* chart = OpenChartWindow({700, 500});
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(m_Frame.Commands().Trigger(kCopy));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.size(), chart->size());
    EXPECT_EQ(image, Picture(chart));
    ASSERT_TRUE(data->hasFormat(platform::kSvgMime));
    ExpectChartSvg(chart, data->data(platform::kSvgMime), image);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join("|").toStdString();
}

// More subgroups than the chart shows: the screen's plots are cut from
// wider bands.
TEST_F(ChartPictureTest, ADragCarriesThePictureTheSvgAndAPngFile)
{
    CQuorinChart* chart = OpenChartWindow({640, 480});
    ASSERT_NE(chart, nullptr);
    chart->m_pDoc->m_ChartWidth = 12;
    chart->m_FirstShown = -1;
    chart->Invalidate();
    chart->repaint();
    Settle();
    ASSERT_GT(chart->m_NumSgs, chart->m_ChartWidth);
    ASSERT_GT(chart->m_FirstShown, 1);
    const std::unique_ptr<QMimeData> data = chart->PictureDragData();
    // The window as shown, its scroll bar with it.
    const QImage screen = platform::WidgetPicture(chart);
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32), screen);
    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data(platform::kPngMime), "PNG"));
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), screen);
    ExpectChartSvg(chart, data->data(platform::kSvgMime), screen);

    ASSERT_EQ(data->urls().size(), 1);
    const QString file = data->urls()[0].toLocalFile();
    EXPECT_EQ(QFileInfo(file).fileName(), "PN101 DIAMETER ---- STAMPING.png");
    QImage kept;
    ASSERT_TRUE(kept.load(file, "PNG"));
    EXPECT_EQ(kept.convertToFormat(QImage::Format_RGB32), screen);
}

// A Part number and characteristic holding markup characters, and a control
// character XML has no place for: the SVG still parses, its title and texts
// reading back as the names.
TEST_F(ChartPictureTest, NamesWithMarkupGiveAWellFormedSvg)
{
    const QString part = m_Dir.filePath("RD100");
    const QString number = QStringLiteral("R&D-100 <\"A\">\x01");
    const QString key = QStringLiteral("Bore <1\" & 2> ---- R&D \"Lab\"");
    partfiles::CreatePartFile(part + ".MDB", number);
    partfiles::AddCharacteristic(part + ".MDB", partfiles::Characteristic(key));
    QStringList inserts;
    for (int i = 1; i <= 5; ++i)
        inserts << partfiles::SubgroupInsert(key, "10/25/2004", QString::asprintf("08:%02d:00", i),
                                             {"9.9", "10", "10.1", "10", "10"}, "A");
    partfiles::RunSql(part + ".MDB", inserts);
    ASSERT_NE(m_App.OpenDocumentByName(part + "," + key), nullptr);
    auto* chart = dynamic_cast<CQuorinChart*>(m_Frame.ActiveChild()->widget());
    ASSERT_NE(chart, nullptr);
    Settle();
    ASSERT_TRUE(m_Frame.Commands().Trigger(kCopy));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray svg = data->data(platform::kSvgMime);
    ASSERT_FALSE(svg.isEmpty());

    QXmlStreamReader xml(svg);
    QString title;
    QStringList texts;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"title")
            title = xml.readElementText();
        else if (xml.name() == u"text")
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    EXPECT_EQ(title, "R&D-100 <\"A\"> " + key);
    EXPECT_TRUE(texts.contains("Part Number: R&D-100 <\"A\">")) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("Char: " + key)) << texts.join("|").toStdString();
}

// A file name never holds a folder separator; an empty name still gives one.
TEST_F(ChartPictureTest, PictureFilesHaveSafeNames)
{
    const QImage image(8, 8, QImage::Format_RGB32);
    const QList<std::pair<QString, QString>> names = {
        {"A/B 7 ---- C:D", "A_B 7 ---- C_D.png"}, {"  ", "chart.png"}, {"../up", "_up.png"}};
    for (const auto& [name, expected] : names) {
        const QString path = platform::WritePictureFile(image, name);
        EXPECT_EQ(QFileInfo(path).fileName(), expected) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

// The press that may begin a drag still selects the subgroup under it.
TEST_F(ChartPictureTest, ThePressStillHighlightsItsSubgroup)
{
    CQuorinChart* chart = OpenChartWindow({700, 500});
    ASSERT_NE(chart, nullptr);
    const QRect plot = chart->m_PlotImageRect[0];
    const QPoint p(plot.left() + plot.width() * 3 / 4, plot.center().y());
    for (int x = p.x(); x < plot.right() && m_App.m_HighlightedSubgroup == 0; ++x) {
        const QPoint at(x, p.y());
        QMouseEvent press(QEvent::MouseButtonPress, at, chart->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, chart->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &release);
    }
    EXPECT_GT(m_App.m_HighlightedSubgroup, 0);
    EXPECT_EQ(m_App.m_pLinkedChart, chart);
}

} // namespace
