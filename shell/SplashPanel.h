#pragma once
// The picture panel shared by the splash window and the About box: on its
// first paint the picture is wiped in from the top left corner in about a
// second and a half, then the version line (and in the About box the contact
// line) is written over it in white with a black outline.
#include <QImage>
#include <QPoint>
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

QString VersionLine();
QString ContactLine();

// The About box offers its video advice on displays of fewer than 5 colour
// bits or narrower than 800 pixels, or when the special options ask for it.
bool WantsVideoImprovements(int colourBits, int screenWidth, const QString& specialOptions);

// The wipe of a first paint, one step at a time: the picture is copied in
// growing strips from the top left corner, paced so that the whole wipe takes
// about a second and a half. The splash window takes its steps from timer
// ticks, so that start-up goes on meanwhile.
class PanelWipe {
public:
    explicit PanelWipe(const QImage& bitmap);
    bool Done() const;
    // Copies the next strip, calls `present`, and gives the pause before the
    // next step in milliseconds (0 for none).
    int Step(platform::DeviceContext& dc, const std::function<void()>& present);
    // The corner reached, from where the rest is copied at once.
    QPoint Reached() const { return m_Reached; }

private:
    QImage m_Bitmap;
    std::int64_t m_Start;
    int m_X = 0;
    int m_Step = 2;
    int m_Count = 0;
    QPoint m_Reached;
};

// Paints `bitmap` and its lines on `dc`. While the picture is wiped in,
// `present` is called after each step to show it, and the pauses between
// steps go through the platform clock. Clears *firstPaint.
void PaintSplashPanel(platform::DeviceContext& dc, const QImage& bitmap, bool* firstPaint, PanelMode mode,
                      const std::function<void()>& present);
// The panel after its wipe reached `reached` (the origin when there was
// none): the rest of the picture, the lines and the About box's pauses.
void FinishSplashPanel(platform::DeviceContext& dc, const QImage& bitmap, QPoint reached, bool* firstPaint,
                       PanelMode mode, const std::function<void()>& present);

} // namespace shell
