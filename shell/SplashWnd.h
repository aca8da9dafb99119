#pragma once
// The splash window: shown by the main frame's creation while start-up runs,
// it beeps at each 8-second tick until start-up has finished and then closes
// itself. A key or mouse-button press anywhere hides it at once (the press
// still goes where it was meant to).
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <future>
#include <memory>

namespace shell {
class PanelWipe;
}

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    ~CSplashWnd() override;

    static void EnableSplashScreen(bool enable);
    static void ShowSplashScreen(QWidget* parent);
    // Every event the application takes from its queue passes here first.
    static void PreTranslateAppMessage(const QEvent* event);
    // The one splash window, or nullptr.
    static CSplashWnd* Instance() { return s_pSplashWnd; }

    void HideSplashScreen();
    bool Create(QWidget* parent);
    void OnTimer();
    // Paints the panel; the first paint wipes the picture in.
    void OnPaint();
    // Whether the first paint's wipe is still under way.
    bool Wiping() const { return m_Wipe != nullptr; }
    // The panel's picture, once its drawing has finished.
    const QImage& Picture();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSplashWnd();
    void WipeStep();

    std::future<QImage> m_Drawing;  // the picture being drawn beside start-up
    QImage m_Bitmap;
    bool m_FirstPaint = true;
    std::unique_ptr<shell::PanelWipe> m_Wipe;  // the first paint's wipe while it runs
    QTimer m_Timer;

    static inline bool s_Enabled = false;
    static inline CSplashWnd* s_pSplashWnd = nullptr;
};
