// What an image shows after its picture or its size changed is what a fresh image with that
// picture and size shows.
#include <QImage>

#include <string>

#include "qt_test_support.h"

namespace sonvela::ui::testing {
namespace {

class ImagesForm : public Form {
 public:
  explicit ImagesForm(Runtime& rt) : Form(rt, "FrmImages") {}
  Image Shown{*this, "Shown"};
  Image Fresh{*this, "Fresh"};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 4000);
    Shown.SetStretch(true);
    Fresh.SetStretch(true);
  }
};

class ImagePaintTest : public QtUiTest {};

TEST_F(ImagePaintTest, AChangedPictureOrSizeShowsAsAFreshImageShowsIt) {
  struct Step {
    const char* what;
    const char* key;
    double width, height;  // twips
  };
  const Step steps[] = {
      {"first shown", "led_green", 300, 300},
      {"the same again", "led_green", 300, 300},
      {"another picture", "led_off", 300, 300},
      {"larger", "led_off", 600, 450},
      {"a fader's track", "cmpbase", 300, 1800},
      {"back to the first", "led_green", 300, 300},
  };
  ImagesForm f{rt};
  ShowAndWait(f);
  QWidget* shown = QtBackend::WidgetOf(f.Shown);
  ASSERT_NE(shown, nullptr);
  QImage before;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The image that lived through every step, and one made for this step alone.
    f.Shown.SetPicture(Picture{s.key, 0, 0});
    f.Shown.Move(150, 150, s.width, s.height);
    ImagesForm fresh{rt};
    ShowAndWait(fresh);
    fresh.Fresh.SetPicture(Picture{s.key, 0, 0});
    fresh.Fresh.Move(150, 150, s.width, s.height);
    QCoreApplication::processEvents();
    const QImage kept = shown->grab().toImage();
    EXPECT_EQ(kept, QtBackend::WidgetOf(fresh.Fresh)->grab().toImage());
    if (!before.isNull() && std::string(s.what) != "the same again") {
      EXPECT_NE(kept, before);
    }
    before = kept;
    fresh.Unload();
  }
  f.Unload();
}

}  // namespace
}  // namespace sonvela::ui::testing
