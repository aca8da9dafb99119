#pragma once
// Help > About: the picture panel with the version and contact lines, a
// button with more system information and, on poor displays, one with
// advice on the video settings.
#include <QDialog>
#include <QImage>

#include <memory>

namespace platform {
class Surface;
}

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    void OnInitDialog();
    // Paints the panel (wiping the picture in the first time) and shows the
    // video advice button when the display calls for it.
    void OnPaint();
    void OnVideoImprovements();
    void OnMoreInfo();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_Bitmap;
    bool m_FirstPaint = true;
    std::unique_ptr<platform::Surface> m_Surface;
};
