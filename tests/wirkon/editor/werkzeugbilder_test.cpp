#include "wirkon/editor/werkzeugbilder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "tests/wirkon/editor/editorhilfen.h"

namespace wirkon::editor {
namespace {

// How many pixels of the icon are drawn (not transparent).
int Gezeichnet(const QIcon& bild) {
  const QImage b = bild.pixmap(kWerkzeugbildgroesse).toImage();
  int n = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) n += qAlpha(b.pixel(x, y)) > 0;
  return n;
}

// Every tool has an icon of the palette's size with a drawing on a transparent ground, and no
// two tools look alike.
TEST(Werkzeugbilder, EachToolHasItsOwnDrawing) {
  test::KlassenRegistrieren();
  std::vector<QIcon> bilder = {Bearbeitenbild(), Pfeilbild(), Rahmenbild()};
  for (const core::TObjektart art :
       {core::oaKonstante, core::oaFunktionsgroesse, core::oaSammelgroesse,
        core::oaVeraenderungsgroesse, core::oaMesswert, core::oaSteuerwert, core::oaWertuebernahme,
        core::oaAusloeser, core::oaText})
    bilder.push_back(Symbolwerkzeugbild(art));
  std::vector<QImage> gesehen;
  for (std::size_t i = 0; i < bilder.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(bilder[i].isNull());
    EXPECT_EQ(bilder[i].pixmap(kWerkzeugbildgroesse).size(), kWerkzeugbildgroesse);
    const int n = Gezeichnet(bilder[i]);
    EXPECT_GT(n, 20);
    EXPECT_LT(n, kWerkzeugbildgroesse.width() * kWerkzeugbildgroesse.height());
    const QImage b = bilder[i].pixmap(kWerkzeugbildgroesse).toImage();
    for (const QImage& vorher : gesehen) EXPECT_NE(b, vorher);
    gesehen.push_back(b);
  }
  // The arrow and the frame are no symbols.
  EXPECT_TRUE(Symbolwerkzeugbild(core::oaPfeil).isNull());
  EXPECT_TRUE(Symbolwerkzeugbild(core::oaRahmen).isNull());
}

}  // namespace
}  // namespace wirkon::editor
