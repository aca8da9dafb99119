#pragma once
// The picture panel shared by the splash window and the About box: on its
// first paint the picture is wiped in from the top left corner in about a
// second and a half, then the version line (and in the About box the contact
// line) is written over it in white with a black outline.
#include <QImage>
#include <QString>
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

// Paints `bitmap` and its lines on `dc`. While the picture is wiped in,
// `present` is called after each step to show it, and the pauses between
// steps go through the platform clock. Clears *firstPaint.
void PaintSplashPanel(platform::DeviceContext& dc, const QImage& bitmap, bool* firstPaint, PanelMode mode,
                      const std::function<void()>& present);

} // namespace shell
