#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/draw_walk.h"
#include "engine/geometry.h"
#include "engine/sprite.h"
#include "render/counters.h"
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
  struct TextEntry {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    std::uint64_t lastFrame = 0;
  };
  enum class Shape { kGlow, kStar, kConfetti, kCount };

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
  const TextEntry* lineTexture(const engine::TextLabel& label, const std::string& line,
                               int pixelSize);

  // Two triangles of `local` (node units) through `toOutput`, showing the texture's part
  // (u0, v0)-(u1, v1) (v down), or a flat fill without a texture.
  void quad(SDL_Texture* texture, SDL_BlendMode blend, const engine::Affine& toOutput,
            const engine::Rect& local, SDL_FPoint uv0, SDL_FPoint uv1, SDL_Color color);
  // Adds a quad (corners clockwise from the top left of what it shows) to the batch, which is
  // drawn first when the quad needs another texture or blend mode; a quad wholly outside the
  // output or the clip is dropped.
  void submit(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex (&corners)[4]);
  // Draws the batch in one call.
  void flush();
  void countTexture(SDL_Texture* texture);

  const ClipState& clipFor(const engine::Node* clipper);
  void applyClip(const ClipState& state);
  void beginInverted(const engine::ClippingNode* node);
  void endInverted();
  void clearConvex(const engine::Affine& toOutput, const engine::Rect& box);
  SDL_Texture* shapeTexture(Shape shape);

  SDL_Renderer* renderer_;
  Fonts fonts_;
  Pictures pictures_;
  engine::DrawWalk walk_;
  engine::Affine designToOutput_;
  std::set<std::string, std::less<>> placeholdersDrawn_;
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  double seconds_ = 0;
  std::uint64_t frame_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
  SDL_Texture* boundTexture_ = nullptr;
  DrawCounters counters_;
  std::vector<DrawnQuad>* quadLog_ = nullptr;
  std::vector<std::pair<const engine::Node*, ClipState>> clips_;
  ClipState noClip_;
  std::optional<SDL_Rect> appliedClip_;
  const engine::ClippingNode* activeInverted_ = nullptr;
  TexturePtr invertedLayer_;
  TexturePtr shapes_[static_cast<int>(Shape::kCount)];
  std::string textKey_;
  std::unordered_map<std::string, TextEntry> texts_;
};

// The nearest ancestor that clips what it holds (a scroll view or a clipping node), or null.
const engine::Node* nearestClipper(const engine::Node& node);

// The blend mode for the engine's blend factors: SDL's own composition where the renderer takes
// it, else the nearest of its fixed modes.
SDL_BlendMode blendModeFor(SDL_Renderer* renderer, const engine::BlendFunc& blend);

}  // namespace render
