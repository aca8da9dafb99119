#pragma once
// The picture of the conversion dialog: a page travelling from a DOS
// screen to a Windows screen. Frame 0 shows both screens with the page on
// the DOS side, frame 1 the page arrived; while it plays, frames 2 to the
// last show the page on its way, over and over.
#include <QTimer>
#include <QWidget>

class DosAnimation : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameCount = 10;

    explicit DosAnimation(QWidget* parent = nullptr);

    void ShowFrame(int frame); // stops playing
    void Play();               // from frame 2, endlessly
    void Stop();               // keeps the frame shown
    bool IsPlaying() const { return m_Timer.isActive(); }
    int Frame() const { return m_Frame; }

    QSize sizeHint() const override { return {300, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Advance();

    QTimer m_Timer;
    int m_Frame = 0;
};
