#pragma once
// The picture panel shared by the splash window and the About box: on its
// first paint the picture is wiped in from the top left corner in about a
// second and a half, then the version line (and in the About box the contact
// line) is written over it in white with a black outline.
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

namespace platform {
class DeviceContext;
}

namespace shell {

enum class PanelMode { About = 0, Splash = 1 };

inline constexpr int kPanelBitmapFull = 156;
inline constexpr int kPanelBitmapSixteen = 188;

// Bits of colour per pixel of the display (bits per pixel times planes).
int DisplayColourBits();
// The panel picture for a display of `colourBits`: 156 above 4 bits, 188 otherwise.
int PanelBitmapId(int colourBits);
// The panel picture of resource 156 or 188; a null image for any other id.
QImage LoadPanelBitmap(int id);
// The panel for the current display; a failure is reported and gives a null image.
QImage LoadPanelForDisplay();
// The size of the panel's pictures, known without drawing one.
QSize PanelSize();

QString VersionLine();
QString ContactLine();

// The About box offers its video advice on displays of fewer than 5 colour
// bits or narrower than 800 pixels, or when the special options ask for it.
bool WantsVideoImprovements(int colourBits, int screenWidth, const QString& specialOptions);

// The wipe of a first paint, one step at a time: the picture is shown from
// its top left corner to a corner that moves on in strips, paced so that the
// whole wipe takes about a second and a half. The splash window takes its
// steps from timer ticks, so that start-up goes on meanwhile.
class PanelWipe {
public:
    explicit PanelWipe(QSize picture);
    bool Done() const;
    // Moves the wipe on by one strip, calls `present` to show the picture as
    // far as Reached(), and gives the pause before the next step in
    // milliseconds (0 for none).
    int Step(const std::function<void()>& present);
    // The corner reached: the picture is shown from the top left corner to
    // here, and the rest is copied at once when the wipe is over.
    QPoint Reached() const { return m_Reached; }

private:
    QSize m_Picture;
    std::int64_t m_Start;
    int m_X = 0;
    int m_Step = 2;
    int m_Count = 0;
    QPoint m_Reached;
};

// The picture from its top left corner to `reached`.
void DrawWipedPicture(platform::DeviceContext& dc, const QImage& bitmap, QPoint reached);
// The version line over a picture `pictureWidth` wide.
void DrawVersionLine(platform::DeviceContext& dc, int pictureWidth);

// Paints `bitmap` and its lines on `dc`. While the picture is wiped in,
// `present` is called after each step to show it, and the pauses between
// steps go through the platform clock. Clears *firstPaint.
void PaintSplashPanel(platform::DeviceContext& dc, const QImage& bitmap, bool* firstPaint, PanelMode mode,
                      const std::function<void()>& present);

} // namespace shell
