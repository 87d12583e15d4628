// The built character pictures worn on the real dress-up screen's character: every item of every
// category and tool, alone and with the items that share its place, stacked in the character's
// draw order, must keep to the body and leave the face in sight; the preview and makeup mode
// must frame the face and the whole look.

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation.h"
#include "game_fixture.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"

namespace {

// The alpha of a built picture over its whole size, read once for the whole run; a picture cut
// to its ink is transparent outside the part its PNG covers.
class Alpha {
 public:
  static const Alpha& of(const std::string& file) {
    static std::map<std::string, Alpha> loaded;
    auto [at, fresh] = loaded.try_emplace(file);
    if (fresh) {
      at->second.read(file);
    }
    return at->second;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // Alpha at a pixel of the whole picture counted from its top-left; 0 outside the picture.
  int at(int x, int y) const {
    x -= left_;
    y -= top_;
    if (x < 0 || y < 0 || x >= pixelsWide_ || y >= pixelsHigh_) {
      return 0;
    }
    return alpha_[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixelsWide_) +
                  static_cast<std::size_t>(x)];
  }

 private:
  void read(const std::string& file) {
    const std::string path = std::string(GAME_ASSET_DIR) + "/" + file;
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    Surface raw{IMG_Load(path.c_str()), SDL_FreeSurface};
    ASSERT_NE(raw, nullptr) << path << ": " << IMG_GetError();
    Surface rgba{SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
    ASSERT_NE(rgba, nullptr) << path;
    const engine::Size size = engine::assets().pictureSize(file);
    const engine::Rect area = engine::assets().pictureArea(file);
    width_ = static_cast<int>(size.width);
    height_ = static_cast<int>(size.height);
    left_ = static_cast<int>(area.origin.x);
    top_ = static_cast<int>(size.height - area.maxY());
    pixelsWide_ = rgba->w;
    pixelsHigh_ = rgba->h;
    alpha_.resize(static_cast<std::size_t>(pixelsWide_) * static_cast<std::size_t>(pixelsHigh_));
    for (int y = 0; y < pixelsHigh_; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch;
      for (int x = 0; x < pixelsWide_; ++x) {
        alpha_[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixelsWide_) +
               static_cast<std::size_t>(x)] = row[x * 4 + 3];
      }
    }
  }
  int width_ = 0, height_ = 0;
  int left_ = 0, top_ = 0;
  int pixelsWide_ = 0, pixelsHigh_ = 0;
  std::vector<std::uint8_t> alpha_;
};

// Ink: what a player sees as part of the item, not its soft glow.
constexpr int kInk = 128;

// A grid over the body's own space (its picture's pixels, y up) that reaches past the picture,
// since layers stand out of it; a cell is about a screen pixel of the dress-mode character.
struct Cell {
  int i, j;
};
class Grid {
 public:
  static constexpr float kStep = 4;
  static constexpr float kX0 = -260, kY0 = -260;
  static constexpr int kWide = 500, kHigh = 780;

  static engine::Vec2 centre(Cell c) {
    return {kX0 + (static_cast<float>(c.i) + 0.5f) * kStep,
            kY0 + (static_cast<float>(c.j) + 0.5f) * kStep};
  }
  static std::size_t index(Cell c) {
    return static_cast<std::size_t>(c.j) * kWide + static_cast<std::size_t>(c.i);
  }
};

engine::Affine inverse(const engine::Affine& t) {
  const float det = t.determinant();
  return {t.d / det,
          -t.b / det,
          -t.c / det,
          t.a / det,
          (t.c * t.ty - t.d * t.tx) / det,
          (t.b * t.tx - t.a * t.ty) / det};
}

// The alpha a picture shows at a point of its sprite's parent's space.
int alphaAt(const Alpha& picture, const engine::Affine& toLocal, engine::Vec2 parentPoint) {
  const engine::Vec2 local = toLocal.apply(parentPoint);
  return picture.at(static_cast<int>(std::floor(local.x)),
                    picture.height() - 1 - static_cast<int>(std::floor(local.y)));
}

// The grid cells a child sprite of the body covers with ink.
std::vector<Cell> inkCells(const engine::Node& sprite) {
  const Alpha& picture = Alpha::of(sprite.picture());
  const engine::Affine& toParent = sprite.nodeToParentTransform();
  const engine::Affine toLocal = inverse(toParent);
  float left = std::numeric_limits<float>::max(), bottom = left, right = -left, top = -left;
  for (const engine::Vec2 corner :
       {engine::Vec2{0, 0}, engine::Vec2{static_cast<float>(picture.width()), 0},
        engine::Vec2{0, static_cast<float>(picture.height())},
        engine::Vec2{static_cast<float>(picture.width()), static_cast<float>(picture.height())}}) {
    const engine::Vec2 p = toParent.apply(corner);
    left = std::min(left, p.x), right = std::max(right, p.x);
    bottom = std::min(bottom, p.y), top = std::max(top, p.y);
  }
  const auto cellOf = [](float v, float origin, int count) {
    return std::clamp(static_cast<int>((v - origin) / Grid::kStep), 0, count - 1);
  };
  std::vector<Cell> cells;
  for (int j = cellOf(bottom, Grid::kY0, Grid::kHigh); j <= cellOf(top, Grid::kY0, Grid::kHigh);
       ++j) {
    for (int i = cellOf(left, Grid::kX0, Grid::kWide); i <= cellOf(right, Grid::kX0, Grid::kWide);
         ++i) {
      if (alphaAt(picture, toLocal, Grid::centre({i, j})) >= kInk) {
        cells.push_back({i, j});
      }
    }
  }
  return cells;
}

// How far each cell lies from the body's ink, in body pixels (a 3-4 chamfer distance).
std::vector<float> distanceFromBody(const engine::Node& body) {
  constexpr float kFar = 1e9f;
  std::vector<float> distance(static_cast<std::size_t>(Grid::kWide) * Grid::kHigh, kFar);
  const Alpha& picture = Alpha::of(body.picture());
  for (int j = 0; j < Grid::kHigh; ++j) {
    for (int i = 0; i < Grid::kWide; ++i) {
      const engine::Vec2 p = Grid::centre({i, j});
      if (picture.at(static_cast<int>(p.x), picture.height() - 1 - static_cast<int>(p.y)) >= kInk) {
        distance[Grid::index({i, j})] = 0;
      }
    }
  }
  const auto relax = [&](int i, int j, int di, int dj, float cost) {
    const int ni = i + di, nj = j + dj;
    if (ni < 0 || nj < 0 || ni >= Grid::kWide || nj >= Grid::kHigh) {
      return;
    }
    float& here = distance[Grid::index({i, j})];
    here = std::min(here, distance[Grid::index({ni, nj})] + cost);
  };
  for (int j = 0; j < Grid::kHigh; ++j) {
    for (int i = 0; i < Grid::kWide; ++i) {
      relax(i, j, -1, 0, 3), relax(i, j, 0, -1, 3), relax(i, j, -1, -1, 4), relax(i, j, 1, -1, 4);
    }
  }
  for (int j = Grid::kHigh - 1; j >= 0; --j) {
    for (int i = Grid::kWide - 1; i >= 0; --i) {
      relax(i, j, 1, 0, 3), relax(i, j, 0, 1, 3), relax(i, j, 1, 1, 4), relax(i, j, -1, 1, 4);
    }
  }
  for (float& d : distance) {
    d = d / 3 * Grid::kStep;
  }
  return distance;
}

// The body and its visible layers in the order they are drawn: children below z 0 first, then
// the body, then the rest, each z-order in the order the children were added.
std::vector<const engine::Node*> drawOrder(const engine::Node& body) {
  std::vector<const engine::Node*> children;
  for (const auto& child : body.children()) {
    if (child->isVisible() && !child->picture().empty()) {
      children.push_back(child.get());
    }
  }
  std::ranges::stable_sort(children, [](const engine::Node* a, const engine::Node* b) {
    return a->localZOrder() != b->localZOrder() ? a->localZOrder() < b->localZOrder()
                                                : a->orderOfArrival() < b->orderOfArrival();
  });
  const auto front = std::ranges::find_if(
      children, [](const engine::Node* child) { return child->localZOrder() >= 0; });
  children.insert(front, &body);
  return children;
}

// Which node shows on top at each of `cells`, as the character is drawn now.
std::vector<const engine::Node*> topmost(const engine::Node& body, const std::vector<Cell>& cells) {
  std::vector<const engine::Node*> owner(cells.size(), nullptr);
  for (const engine::Node* node : drawOrder(body)) {
    const engine::Affine toLocal =
        node == &body ? engine::Affine{} : inverse(node->nodeToParentTransform());
    const Alpha& picture = Alpha::of(node->picture());
    for (std::size_t n = 0; n < cells.size(); ++n) {
      if (alphaAt(picture, toLocal, Grid::centre(cells[n])) >= kInk) {
        owner[n] = node;
      }
    }
  }
  return owner;
}

// How far from the body each category's and tool's items may reach, in body pixels: a gown may
// flare and wings spread, shoes and belts keep close. Front hair goes with tool 6.
struct Reach {
  int dress[11];
  int makeup[9];
  int frontHair;
};
constexpr Reach kReach{
    {0, 360, 50, 300, 24, 200, 280, 24, 40, 460, 420},
    {0, 12, 230, 40, 8, 8, 230, 24, 90},
    120,
};

class WardrobeFitTest : public GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    launch();
    auto& director = engine::Director::instance();
    director.replaceScene(MakeUpDressUp::createScene());
    director.step();
    screen_ = dynamic_cast<MakeUpDressUp*>(director.runningScene()->children().front().get());
    ASSERT_NE(screen_, nullptr);
    runFor(3);
  }

  static void runFor(double seconds) {
    auto& director = engine::Director::instance();
    const double end = director.now().asSeconds() + seconds;
    while (director.now().asSeconds() < end) {
      director.step();
    }
  }

  MakeUpDressUp::View screen() const { return MakeUpDressUp::View(*screen_); }
  engine::Node& body() const { return *screen().character().character; }

  // Wears one layer's picture as the game's wearing rules do, dresses 1 and 2+3 exclusively.
  void wearDress(int c, const std::string& picture) const {
    const auto s = screen();
    s.character().dressLayer[c]->setTexture(picture);
    s.character().dressLayer[c]->setVisible(true);
    if (c == 1) {
      s.character().dressLayer[2]->setVisible(false);
      s.character().dressLayer[3]->setVisible(false);
    } else if (c <= 3) {
      s.character().dressLayer[1]->setVisible(false);
      s.character().dressLayer[2]->setVisible(true);
      s.character().dressLayer[3]->setVisible(true);
    }
  }
  void wearMakeup(int t, int k) const {
    const auto s = screen();
    s.character().makeupLayer[t]->setTexture(printfText("MP_UseItmes_%d_%d.png", t, k));
    s.character().makeupLayer[t]->setVisible(true);
    if (t == 6) {
      s.character().frontHair->setTexture(printfText("MP_UseHair_Front_%d.png", k));
      s.character().frontHair->setVisible(true);
    }
  }

  // The cells of the eyes and of the mouth: the ink of the start look's eyes and lips.
  std::vector<Cell> faceCells(int tool) const {
    auto& layer = *screen().character().makeupLayer[tool];
    layer.setTexture(printfText("MP_UseItmes_%d_0.png", tool));
    return inkCells(layer);
  }

 protected:
  engine::Automation bot;

 private:
  MakeUpDressUp* screen_ = nullptr;
};

// Every picture one layer can take, with the layer it is worn on and the reach it is held to.
struct Worn {
  std::string picture;
  engine::Sprite* layer;
  int reach;
};

TEST_F(WardrobeFitTest, EveryItemKeepsWithinItsReachOfTheBody) {
  const auto s = screen();
  std::vector<Worn> items{
      {"DP_UseItmes_1_0.png", s.character().dressLayer[1].get(), kReach.dress[1]}};
  for (int k = 1; k <= 15; ++k) {
    for (int c = 1; c <= 10; ++c) {
      items.push_back({printfText("DP_UseItmes_%d_%d.png", c, k), s.character().dressLayer[c].get(),
                       kReach.dress[c]});
    }
    for (int t = 1; t <= 8; ++t) {
      items.push_back({printfText("MP_UseItmes_%d_%d.png", t, k),
                       s.character().makeupLayer[t].get(), kReach.makeup[t]});
    }
    items.push_back({printfText("MP_UseHair_Front_%d.png", k), s.character().frontHair.get(),
                     kReach.frontHair});
  }
  for (int t : {2, 4, 5, 6}) {
    items.push_back({printfText("MP_UseItmes_%d_0.png", t), s.character().makeupLayer[t].get(),
                     kReach.makeup[t]});
  }
  const std::vector<float> distance = distanceFromBody(body());
  for (const Worn& item : items) {
    item.layer->setTexture(item.picture);
    const std::vector<Cell> cells = inkCells(*item.layer);
    EXPECT_GT(cells.size(), 20u) << item.picture << " shows next to nothing";
    float farthest = 0;
    for (Cell c : cells) {
      farthest = std::max(farthest, distance[Grid::index(c)]);
    }
    EXPECT_LE(farthest, static_cast<float>(item.reach))
        << item.picture << " reaches " << farthest << " px off the body";
  }
}

// Nothing but the face's own makeup may cover the eyes or the mouth, whatever is worn with it:
// every item on the start look, and every hairstyle with every item of the tools around the face.
TEST_F(WardrobeFitTest, NoLookHidesTheFace) {
  const auto s = screen();
  const std::vector<Cell> eyes = faceCells(4);
  const std::vector<Cell> mouth = faceCells(5);
  ASSERT_GT(eyes.size(), 50u);
  ASSERT_GT(mouth.size(), 10u);
  const auto hiddenShare = [&](const std::vector<Cell>& cells,
                               std::initializer_list<const engine::Node*> own) {
    const auto owners = topmost(body(), cells);
    const auto foreign = std::ranges::count_if(owners, [&](const engine::Node* n) {
      return n != nullptr && std::ranges::find(own, n) == own.end();
    });
    return static_cast<double>(foreign) / static_cast<double>(cells.size());
  };
  const auto check = [&](const std::string& look) {
    EXPECT_LE(
        hiddenShare(eyes, {&body(), s.character().makeupLayer[1].get(),
                           s.character().makeupLayer[3].get(), s.character().makeupLayer[4].get()}),
        0.05)
        << look << " covers the eyes";
    EXPECT_LE(hiddenShare(mouth, {&body(), s.character().makeupLayer[5].get()}), 0.05)
        << look << " covers the mouth";
  };
  for (int k = 1; k <= 15; ++k) {
    for (int c = 1; c <= 10; ++c) {
      wearDress(c, printfText("DP_UseItmes_%d_%d.png", c, k));
      check(printfText("dress %d item %d", c, k));
    }
  }
  for (int hair = 1; hair <= 15; ++hair) {
    wearMakeup(6, hair);
    for (int t : {1, 2, 3, 4, 5, 7, 8}) {
      for (int k = 1; k <= 15; ++k) {
        wearMakeup(t, k);
        check(printfText("hairstyle %d with tool %d item %d", hair, t, k));
      }
    }
  }
}

// Shoes stay in sight under every dress and every bottom, long ones too.
TEST_F(WardrobeFitTest, ShoesShowUnderEveryDressAndBottom) {
  const auto s = screen();
  std::vector<std::pair<int, std::string>> covers{{1, "DP_UseItmes_1_0.png"}};
  for (int k = 1; k <= 15; ++k) {
    covers.emplace_back(1, printfText("DP_UseItmes_1_%d.png", k));
    covers.emplace_back(3, printfText("DP_UseItmes_3_%d.png", k));
  }
  for (int shoe = 1; shoe <= 15; ++shoe) {
    wearDress(4, printfText("DP_UseItmes_4_%d.png", shoe));
    const std::vector<Cell> cells = inkCells(*s.character().dressLayer[4]);
    for (const auto& [c, picture] : covers) {
      wearDress(c, picture);
      const auto owners = topmost(body(), cells);
      const auto seen = std::ranges::count(owners, s.character().dressLayer[4].get());
      EXPECT_GE(static_cast<double>(seen) / static_cast<double>(cells.size()), 0.2)
          << "shoes " << shoe << " hide under " << picture;
    }
  }
}

// Each garment covers the part of the body it is made for, wherever its ink reaches beyond it:
// the body's ink in a box (body pixels, y up) must mostly be under every item.
struct Covers {
  const char* name;
  const char* pattern;  // the items, by slot 1..15
  float left, right;    // the part of the body the item is worn on
  float from, to;
  double share;
};
constexpr Covers kCovers[] = {
    {"shoes cover the feet", "DP_UseItmes_4_%d.png", 360, 640, 0, 140, 0.55},
    {"dresses cover the bust", "DP_UseItmes_1_%d.png", 300, 560, 1700, 1800, 0.9},
    {"tops cover the bust", "DP_UseItmes_2_%d.png", 300, 560, 1700, 1800, 0.9},
    {"bottoms cover the hips", "DP_UseItmes_3_%d.png", 300, 640, 1300, 1500, 0.9},
    {"belts go round the waist", "DP_UseItmes_8_%d.png", 340, 580, 1590, 1610, 0.9},
    {"hairstyles cover the crown", "MP_UseItmes_6_%d.png", 260, 580, 2330, 2400, 0.9},
};

TEST_F(WardrobeFitTest, EveryGarmentSitsOnItsPartOfTheBody) {
  const auto s = screen();
  const Alpha& body = Alpha::of(this->body().picture());
  for (const Covers& band : kCovers) {
    std::vector<Cell> part;
    for (int j = 0; j < Grid::kHigh; ++j) {
      for (int i = 0; i < Grid::kWide; ++i) {
        const engine::Vec2 p = Grid::centre({i, j});
        if (p.x >= band.left && p.x < band.right && p.y >= band.from && p.y < band.to &&
            body.at(static_cast<int>(p.x), body.height() - 1 - static_cast<int>(p.y)) >= kInk) {
          part.push_back({i, j});
        }
      }
    }
    ASSERT_GT(part.size(), 10u) << band.name;
    for (int k = 1; k <= 15; ++k) {
      const std::string picture = printfText(band.pattern, k);
      const int c = picture[0] == 'D' ? picture[12] - '0' : 0;
      engine::Sprite& layer = c ? *s.character().dressLayer[c] : *s.character().makeupLayer[6];
      layer.setTexture(picture);
      const engine::Affine toLocal = inverse(layer.nodeToParentTransform());
      const Alpha& item = Alpha::of(picture);
      const auto covered = std::ranges::count_if(
          part, [&](Cell cell) { return alphaAt(item, toLocal, Grid::centre(cell)) >= kInk; });
      EXPECT_GE(static_cast<double>(covered) / static_cast<double>(part.size()), band.share)
          << band.name << ": " << picture;
    }
  }
}

// The face's box on the screen, from the eyes and mouth as the character stands now.
engine::Rect faceOnScreen(const engine::Node& body, const std::vector<Cell>& cells) {
  const engine::Affine toWorld = body.nodeToWorldTransform();
  float left = std::numeric_limits<float>::max(), bottom = left, right = -left, top = -left;
  for (Cell c : cells) {
    const engine::Vec2 p = toWorld.apply(Grid::centre(c));
    left = std::min(left, p.x), right = std::max(right, p.x);
    bottom = std::min(bottom, p.y), top = std::max(top, p.y);
  }
  return {{left, bottom}, {right - left, top - bottom}};
}

bool inView(const engine::Rect& box) {
  const engine::Vec2 origin = engine::Director::instance().visibleOrigin();
  const engine::Size size = engine::Director::instance().visibleSize();
  return box.origin.x >= origin.x && box.origin.y >= origin.y &&
         box.origin.x + box.size.width <= origin.x + size.width &&
         box.origin.y + box.size.height <= origin.y + size.height;
}

TEST_F(WardrobeFitTest, MakeupModeAndThePreviewFrameTheFaceAndTheLook) {
  const auto s = screen();
  std::vector<Cell> face = faceCells(4);
  const std::vector<Cell> mouth = faceCells(5);
  face.insert(face.end(), mouth.begin(), mouth.end());
  // The whole start look: every visible layer's ink.
  std::vector<Cell> look;
  for (const engine::Node* node : drawOrder(body())) {
    if (node != &body()) {
      const auto cells = inkCells(*node);
      look.insert(look.end(), cells.begin(), cells.end());
    }
  }

  EXPECT_TRUE(inView(faceOnScreen(body(), face))) << "dress mode";
  EXPECT_TRUE(inView(faceOnScreen(body(), look))) << "dress mode, the whole look";

  bot.tap(*s.controls().modeSwitchButton);
  runFor(2.1);
  ASSERT_TRUE(s.wardrobe().isMakeupMode);
  const engine::Rect inMakeup = faceOnScreen(body(), face);
  EXPECT_TRUE(inView(inMakeup)) << "makeup mode";
  // The face sits left of the side panels, which start at x 300 of the content layer.
  const engine::Vec2 panelEdge = s.controls().contentLayer->convertToWorldSpace({300, 0});
  EXPECT_LT(inMakeup.origin.x + inMakeup.size.width, panelEdge.x) << "makeup mode";

  bot.tap(*s.controls().modeSwitchButton);
  runFor(2.1);
  bot.tap(*s.wardrobe().dressItems.thumbs[2]);
  runFor(1.1);
  bot.tap(*s.controls().previewButton);
  // The camera pass: the look enlarged, panned up to the face, then shown whole.
  runFor(0.5 + 0.6 + 1 + 0.5 + 0.5 + 0.5 + 2);
  EXPECT_TRUE(inView(faceOnScreen(body(), face))) << "the preview's pan ends on the face";
  runFor(1);
  ASSERT_TRUE(s.controls().previewPanel->isVisible());
  EXPECT_TRUE(inView(faceOnScreen(body(), face))) << "the preview";
  EXPECT_TRUE(inView(faceOnScreen(body(), look))) << "the preview, the whole look";
}

}  // namespace
