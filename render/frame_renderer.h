#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/draw_walk.h"
#include "engine/geometry.h"
#include "engine/sprite.h"
#include "render/counters.h"
#include "render/dynamic_atlas.h"
#include "render/resources.h"
#include "render/sdl.h"

namespace engine {
class ClippingNode;
class ColorLayer;
class ParticleSystem;
class ProgressBar;
class TextLabel;
}  // namespace engine

namespace render {

// A quad as a frame sent it, for benchmarks that draw the same frame another way.
struct DrawnQuad {
  SDL_Texture* texture = nullptr;  // null for a flat fill
  SDL_Vertex corners[4];
};

// Draws the running scene of the director onto an SDL renderer, fitted to the renderer's output
// the way the engine's view fits the design to the window: sprites, buttons, colour layers,
// labels, progress bars and particle systems, with scroll views and clipping nodes clipping
// what they hold.
class FrameRenderer {
 public:
  FrameRenderer(SDL_Renderer* renderer, Reports& reports);
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Clears the output and draws the frame; the caller presents it.
  void draw(const engine::Director& director);

  Fonts& fonts() { return fonts_; }
  Pictures& pictures() { return pictures_; }
  // The texts and particle shapes drawn, shared on pages where pictures are.
  const DynamicAtlas& drawnTexts() const { return texts_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  // Design units to output pixels for the last frame drawn.
  const engine::Affine& designToOutput() const { return designToOutput_; }
  // While set, every quad drawn is added to `log`.
  void setQuadLog(std::vector<DrawnQuad>* log) { quadLog_ = log; }
  // The pictures the last frame drew as placeholders, for want of art.
  const std::set<std::string, std::less<>>& placeholdersDrawn() const { return placeholdersDrawn_; }
  const DrawCounters& counters() const { return counters_; }

 private:
  struct ClipState {
    std::optional<SDL_Rect> rect;                    // output pixels
    const engine::ClippingNode* inverted = nullptr;  // shows its children around its stencil
  };
  struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;  // output pixels
  };
  // Quads of one texture, blend mode and clip, drawn in one call.
  struct Run {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::optional<SDL_Rect> clip;
    Box bounds;
    std::vector<Box> boxes;  // one a quad
    std::vector<SDL_Vertex> vertices;
  };
  enum class Shape { kGlow, kStar, kConfetti };

  void fitToOutput(const engine::View& view);
  void drawItem(const engine::DrawItem& item);
  // The picture, or the level of it drawn at the size `toOutput` shows it.
  const Picture& pictureToDraw(const std::string& file, const engine::Affine& toOutput);
  void drawSprite(const engine::Sprite& sprite, const engine::Affine& toOutput);
  void drawPicture(const std::string& file, const engine::Node& node,
                   const engine::Affine& toOutput, bool flipX, bool flipY, SDL_BlendMode blend);
  void drawProgress(const engine::ProgressBar& bar, const engine::Affine& toOutput);
  void drawLabel(const engine::TextLabel& label, const engine::Affine& toOutput);
  void drawParticles(const engine::ParticleSystem& system, const engine::Affine& world);
  const DynamicAtlas::Piece* lineTexture(const engine::TextLabel& label, const std::string& line,
                                         int pixelSize);

  // Two triangles of `local` (node units) through `toOutput`, showing the texture's part
  // (u0, v0)-(u1, v1) (v down), or a flat fill without a texture.
  void quad(SDL_Texture* texture, SDL_BlendMode blend, const engine::Affine& toOutput,
            const engine::Rect& local, SDL_FPoint uv0, SDL_FPoint uv1, SDL_Color color);
  // Adds a quad (corners clockwise from the top left of what it shows) to a run: to the last
  // run of its texture, blend mode and clip that no later run overlaps, else to a new one. A
  // quad wholly outside the output or the clip is dropped; one wholly inside the clip needs none.
  void submit(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex (&corners)[4]);
  Run& runFor(SDL_Texture* texture, SDL_BlendMode blend, const std::optional<SDL_Rect>& clip,
              const Box& box);
  // Draws the runs waiting, one call each, in their order.
  void flush();
  void countTexture(SDL_Texture* texture);

  const ClipState& clipFor(const engine::Node* clipper);
  void beginInverted(const engine::ClippingNode* node);
  void endInverted();
  void clearConvex(const engine::Affine& toOutput, const engine::Rect& box);
  const DynamicAtlas::Piece* shapePiece(Shape shape);
  // A white piece for flat fills, so that they batch with what shares its page; null where
  // pages are off.
  const DynamicAtlas::Piece* fillPiece();

  SDL_Renderer* renderer_;
  Fonts fonts_;
  Pictures pictures_;
  engine::DrawWalk walk_;
  engine::Affine designToOutput_;
  std::set<std::string, std::less<>> placeholdersDrawn_;
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  double seconds_ = 0;
  std::vector<Run> runs_;  // the first openRuns_ wait to be drawn; the rest keep their memory
  std::size_t openRuns_ = 0;
  std::vector<int> indices_;         // two triangles a quad, as many as the longest run needs
  std::optional<SDL_Rect> sdlClip_;  // what SDL clips to
  bool cutsToClip_;                  // upright quads are cut to the clip rather than clipped
  SDL_Texture* boundTexture_ = nullptr;
  DrawCounters counters_;
  std::vector<DrawnQuad>* quadLog_ = nullptr;
  std::vector<std::pair<const engine::Node*, ClipState>> clips_;
  ClipState noClip_;
  std::optional<SDL_Rect> appliedClip_;  // of the items drawn now
  const engine::ClippingNode* activeInverted_ = nullptr;
  TexturePtr invertedLayer_;
  std::string textKey_;
  DynamicAtlas texts_;
};

// The nearest ancestor that clips what it holds (a scroll view or a clipping node), or null.
const engine::Node* nearestClipper(const engine::Node& node);

// An upright quad (corners clockwise from the top left) cut to the part inside `rect`, each
// corner's texture point moved with it.
void cutUpright(SDL_Vertex (&quad)[4], const SDL_FRect& rect);

// The blend mode for the engine's blend factors: SDL's own composition where the renderer takes
// it, else the nearest of its fixed modes.
SDL_BlendMode blendModeFor(SDL_Renderer* renderer, const engine::BlendFunc& blend);

}  // namespace render
