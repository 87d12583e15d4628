/*
 * Turns the running scene into batches of textured quads for SDL. draw() walks the nodes,
 * drawItem() picks a drawing method by the node's type, and the quads meet in submit(), which
 * culls, tiles and clips them in output pixels. runFor() files each under a run that shares one
 * texture, blend mode and clip, and flush() sends the runs in order. Quads therefore wait: flush()
 * has to come before a change of render target, before direct drawing over them, and before the
 * textures they use are let go. Children of an inverted clipping node take a detour through a
 * layer texture.
 */
#include "render/frame_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/assets.h"
#include "engine/button.h"
#include "engine/clipping_node.h"
#include "engine/color_layer.h"
#include "engine/particle_system.h"
#include "engine/progress_bar.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/text_label.h"
#include "engine/view.h"
#include "render/particles.h"

namespace render {

namespace {

// Where a picture's texture goes on a node of `size`: the part the picture covers, turned with
// the node's flips. A placeholder covers the whole node.
engine::Rect placed(const Picture& picture, engine::Size size, bool flipX, bool flipY) {
  if (picture.placeholder) {
    return {{0, 0}, size};
  }
  engine::Rect area = picture.area;
  if (flipX) {
    // A picture may cover only part of its node, so a flip moves that part to the other side: on a
    // node 100 wide, an area from 10 to 40 moves to 60 to 90.
    area.origin.x = size.width - area.maxX();
  }
  if (flipY) {
    area.origin.y = size.height - area.maxY();
  }
  return area;
}

// A point of the picture's pixels (0 to 1 across them, v down) on its texture.
SDL_FPoint onTexture(const Picture& picture, SDL_FPoint uv) {
  // The picture may be one part of a shared texture: with a source starting at 0.5 and 0.25 wide,
  // u = 1 lands on 0.75, not on the texture's edge.
  return {picture.source.x + uv.x * picture.source.w, picture.source.y + uv.y * picture.source.h};
}

// The side, in pixels, of the square shapes that makeShape() draws.
constexpr int kShapeSize = 32;
// Runs a quad may be moved past to join an earlier one of its texture: enough for a screen's
// interleaved labels and pictures, few enough that a frame of many runs stays cheap.
constexpr std::size_t kRunsLookedBack = 16;

SDL_Color tinted(const engine::Node& node, engine::Color4B base = {}) {
  const engine::Color3B tint = node.color();
  // Channels multiply as fractions of 255 and round down: 200 tinted by 128 gives 100, and a tint
  // of 255 changes nothing.
  const auto times = [](int a, int b) { return static_cast<Uint8>(a * b / 255); };
  return {times(base.r, tint.r), times(base.g, tint.g), times(base.b, tint.b),
          times(base.a, node.opacity())};
}

// One scale for a transform that may stretch unevenly, the square root of its change in area: 2
// across and 8 up count as 4. A mirrored transform has a negative determinant, hence the abs.
float pixelScale(const engine::Affine& t) {
  return std::sqrt(std::abs(t.determinant()));
}

// Edges round outwards so that pixels covered in part stay in: a span from 10.2 to 20.1 becomes 10
// to 21, a width of 11.
SDL_Rect outputRect(const engine::Affine& designToOutput, const engine::Rect& design) {
  const engine::Rect r = designToOutput.applyToRect(design);
  const int left = static_cast<int>(std::floor(r.minX()));
  const int top = static_cast<int>(std::floor(r.minY()));
  return {left, top, static_cast<int>(std::ceil(r.maxX())) - left,
          static_cast<int>(std::ceil(r.maxY())) - top};
}

// Two absent clips count as the same; an absent one differs from a present one, even one that
// covers the whole output.
bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
  return a.has_value() == b.has_value() &&
         (!a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h));
}

std::optional<SDL_Rect> intersect(const std::optional<SDL_Rect>& outer, const SDL_Rect& inner) {
  if (!outer) {
    return inner;
  }
  SDL_Rect both{0, 0, 0, 0};
  if (SDL_IntersectRect(&*outer, &inner, &both) == SDL_FALSE) {
    // Without overlap the answer is an empty rectangle rather than nullopt, which would mean no
    // clip and let everything show.
    return SDL_Rect{0, 0, 0, 0};
  }
  return both;
}

// The last factor leaves the switch by a break, so the return below it gives that factor's value
// and the function has a result on every path.
SDL_BlendFactor sdlFactor(engine::BlendFactor factor) {
  using engine::BlendFactor;
  switch (factor) {
    case BlendFactor::kZero:
      return SDL_BLENDFACTOR_ZERO;
    case BlendFactor::kOne:
      return SDL_BLENDFACTOR_ONE;
    case BlendFactor::kSourceColor:
      return SDL_BLENDFACTOR_SRC_COLOR;
    case BlendFactor::kOneMinusSourceColor:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFactor::kDestinationColor:
      return SDL_BLENDFACTOR_DST_COLOR;
    case BlendFactor::kOneMinusDestinationColor:
      return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    case BlendFactor::kSourceAlpha:
      return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFactor::kOneMinusSourceAlpha:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::kDestinationAlpha:
      return SDL_BLENDFACTOR_DST_ALPHA;
    case BlendFactor::kOneMinusDestinationAlpha:
      break;
  }
  return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
}

// The fallback for renderers that refuse a composed mode. The tests run in order: a destination of
// kOne means additive whatever the source is, then the two ways to write a product give MOD, a
// plain overwrite gives NONE, and the rest blend by alpha.
SDL_BlendMode nearestFixedMode(const engine::BlendFunc& blend) {
  using engine::BlendFactor;
  if (blend.destination == BlendFactor::kOne) {
    return SDL_BLENDMODE_ADD;
  }
  if ((blend.source == BlendFactor::kDestinationColor && blend.destination == BlendFactor::kZero) ||
      (blend.source == BlendFactor::kZero && blend.destination == BlendFactor::kSourceColor)) {
    return SDL_BLENDMODE_MOD;
  }
  if (blend.source == BlendFactor::kOne && blend.destination == BlendFactor::kZero) {
    return SDL_BLENDMODE_NONE;
  }
  return SDL_BLENDMODE_BLEND;
}

// A white shape on transparency, tinted by each particle's colour.
SurfacePtr makeShape(int shape) {
  SurfacePtr surface = makeSurface(kShapeSize, kShapeSize);
  auto* pixels = static_cast<Uint32*>(surface->pixels);
  // The pitch counts bytes and the pixels are written as 32-bit values, so the row step is a
  // quarter of it.
  const int stride = surface->pitch / 4;
  const float half = kShapeSize / 2.0f;
  for (int y = 0; y < kShapeSize; ++y) {
    for (int x = 0; x < kShapeSize; ++x) {
      // Measures from the pixel's centre, on a scale where the shape's edge is at 1: column 0
      // gives (0.5 - 16) / 16 = -0.97 and column 31 gives 0.97, so the shape is symmetric.
      const float dx = (static_cast<float>(x) + 0.5f - half) / half;
      const float dy = (static_cast<float>(y) + 0.5f - half) / half;
      const float r = std::sqrt(dx * dx + dy * dy);
      float alpha = 1;
      if (shape == 0) {  // a soft round glow
        // Squaring makes the glow fall off faster near its middle: halfway out, alpha is 0.25
        // instead of 0.5.
        alpha = std::clamp(1 - r, 0.0f, 1.0f);
        alpha *= alpha;
      } else if (shape == 1) {  // a five-pointed star
        // The quarter turn makes the angle 0 straight up, where the cosine is 1 and the edge
        // reaches 1, so a tip points upwards. The absolute cosine of 2.5 times the angle peaks
        // five times in a full turn; between the tips the edge falls to 0.35.
        const float a = std::atan2(dy, dx) + static_cast<float>(std::numbers::pi) / 2;
        const float edge = 0.35f + 0.65f * std::pow(std::abs(std::cos(2.5f * a)), 4.0f);
        // Past the edge, alpha runs down to 0 over an eighth of the half-size, which smooths the
        // outline. Any other shape number keeps alpha 1, a full square.
        alpha = r < edge ? 1.0f : std::clamp(1 - (r - edge) * 8, 0.0f, 1.0f);
      }
      pixels[y * stride + x] =
          SDL_MapRGBA(surface->format, 255, 255, 255, static_cast<Uint8>(alpha * 255));
    }
  }
  return surface;
}

}  // namespace

SDL_BlendMode blendModeFor(SDL_Renderer* renderer, const engine::BlendFunc& blend) {
  // The default blend needs no composed mode, so the renderer is not probed for it.
  if (blend == engine::BlendFunc{}) {
    return SDL_BLENDMODE_BLEND;
  }
  const SDL_BlendMode custom = SDL_ComposeCustomBlendMode(
      sdlFactor(blend.source), sdlFactor(blend.destination), SDL_BLENDOPERATION_ADD,
      sdlFactor(blend.source), sdlFactor(blend.destination), SDL_BLENDOPERATION_ADD);
  SDL_BlendMode previous = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer, &previous);
  // SDL reports whether a renderer takes a composed mode only when one is set, so it is tried as
  // the draw mode and the previous mode is put back.
  const bool supported = SDL_SetRenderDrawBlendMode(renderer, custom) == 0;
  SDL_SetRenderDrawBlendMode(renderer, previous);
  return supported ? custom : nearestFixedMode(blend);
}

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, Reports& reports)
    : renderer_(renderer),
      fonts_(reports),
      pictures_(renderer, fonts_, reports),
      // SDL's software renderer copies a cut quad's texels from a rounded part of its texture.
      cutsToClip_(isAccelerated(renderer)),
      texts_(renderer) {}

void FrameRenderer::fitToOutput(const engine::View& view) {
  // The viewport, not the whole output: a window shows the device in part of itself.
  SDL_Rect area{};
  SDL_RenderGetViewport(renderer_, &area);
  outputWidth_ = area.w;
  outputHeight_ = area.h;
  const engine::Size frame = view.frameSize();
  // The floor of 1 keeps a frame without a size from dividing by zero. A frame 400 wide shown on
  // an output 800 wide gives a factor of 2.
  const float kx = static_cast<float>(outputWidth_) / std::max(frame.width, 1.0f);
  const float ky = static_cast<float>(outputHeight_) / std::max(frame.height, 1.0f);
  // The transform is read off three points: where the design's origin lands, and how far one unit
  // along x and along y moves from there. Those two steps are its columns and the origin is its
  // offset, each scaled from window to output pixels.
  const engine::Vec2 origin = view.designToWindow({0, 0});
  const engine::Vec2 alongX = view.designToWindow({1, 0}) - origin;
  const engine::Vec2 alongY = view.designToWindow({0, 1}) - origin;
  designToOutput_ = {alongX.x * kx, alongX.y * ky, alongY.x * kx,
                     alongY.y * ky, origin.x * kx, origin.y * ky};
}

void FrameRenderer::draw(const engine::Director& director) {
  counters_ = {};
  boundTexture_ = nullptr;
  seconds_ = director.now().asSeconds();
  placeholdersDrawn_.clear();
  fitToOutput(director.activeView());
  // Has to come before any piece is fetched, because a change of this setting drops every piece
  // and the pointers to it.
  texts_.usePages(pictures_.usesAtlases());
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // appliedClip_ is the clip for the quads being gathered and sdlClip_ the one SDL was last told;
  // both start empty, to match the call above.
  appliedClip_.reset();
  sdlClip_.reset();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Clip states are kept by node address for one frame only, as nodes may move or be destroyed
  // before the next.
  clips_.clear();
  if (engine::Scene* scene = director.runningScene()) {
    for (const engine::DrawItem& item : walk_.walk(*scene)) {
      const ClipState& clip = clipFor(nearestClipper(*item.node));
      // A layer stays open across successive items under the same inverted node. When that node
      // changes, the old layer is laid over the frame before another begins, which keeps the
      // drawing order.
      if (clip.inverted != activeInverted_) {
        endInverted();
        beginInverted(clip.inverted);
      }
      // Set after beginInverted(), which resets the applied clip.
      appliedClip_ = clip.rect;  // each run keeps its clip; SDL hears of it as runs are drawn
      drawItem(item);
    }
  }
  // An open layer has to be finished first, while its quads can still be sent to it; flush() then
  // draws what waits for the frame itself.
  endInverted();
  flush();
  // Whatever is drawn after this frame starts without a clip.
  if (sdlClip_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    sdlClip_.reset();
  }
  // These may destroy textures, so they come after the flush, when no run points at one any more.
  texts_.endFrame();
  pictures_.endFrame();
  counters_.textureBytes = pictures_.bytes() + texts_.bytes();
  countTexture(invertedLayer_.get());
}

// Adds the texture's size at 4 bytes a pixel; no texture, or one SDL cannot describe, adds
// nothing.
void FrameRenderer::countTexture(SDL_Texture* texture) {
  int width = 0;
  int height = 0;
  if (texture != nullptr && SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) == 0) {
    counters_.textureBytes +=
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }
}

// --- Clipping ---

const engine::Node* nearestClipper(const engine::Node& node) {
  // The search starts at the parent, because a clipping node restricts its children and not
  // itself.
  const engine::Node* up = node.parent();
  while (up != nullptr && !up->clipsChildren()) {
    up = up->parent();
  }
  return up;
}

// Works out a clipper's state once a frame and finds it in clips_ for the items after. A node's
// clip rests on its ancestors', so the method calls itself upwards until no clipper is left.
const FrameRenderer::ClipState& FrameRenderer::clipFor(const engine::Node* clipper) {
  if (clipper == nullptr) {
    return noClip_;
  }
  for (const auto& [node, state] : clips_) {
    if (node == clipper) {
      return state;
    }
  }
  // A copy of the outer state, narrowed below for this node: nested rectangles intersect, and an
  // inverted node further out still applies. A clipping node without a stencil passes the outer
  // state on unchanged.
  ClipState state = clipFor(nearestClipper(*clipper));
  if (const auto* list = dynamic_cast<const engine::ScrollView*>(clipper)) {
    state.rect = intersect(state.rect, outputRect(designToOutput_, list->viewRect()));
  } else if (const auto* clip = dynamic_cast<const engine::ClippingNode*>(clipper);
             clip != nullptr && clip->stencil() != nullptr) {
    if (clip->isInverted()) {
      state.inverted = clip;
    } else {
      // A stencil that is not inverted clips to the upright box around its content, rounded out to
      // whole pixels; its picture plays no part.
      const engine::Rect stencilBox =
          clip->stencilToWorldTransform().applyToRect({{0, 0}, clip->stencil()->contentSize()});
      state.rect = intersect(state.rect, outputRect(designToOutput_, stencilBox));
    }
  }
  clips_.emplace_back(clipper, state);
  return clips_.back().second;
}

// The children of an inverted clipping node are drawn into a layer of their own, the stencil's
// shape is cleared out of it, and the layer is laid over the frame.
void FrameRenderer::beginInverted(const engine::ClippingNode* node) {
  activeInverted_ = node;
  if (node == nullptr) {
    return;
  }
  // What waits so far belongs to the frame and must reach it before the render target changes.
  flush();
  int width = 0;
  int height = 0;
  if (invertedLayer_) {
    SDL_QueryTexture(invertedLayer_.get(), nullptr, nullptr, &width, &height);
  }
  // The layer is kept from frame to frame and made anew only when the output has another size, so
  // that it is copied back pixel for pixel.
  if (!invertedLayer_ || width != outputWidth_ || height != outputHeight_) {
    invertedLayer_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, outputWidth_, outputHeight_));
  }
  if (!invertedLayer_ || SDL_SetRenderTarget(renderer_, invertedLayer_.get()) != 0) {
    activeInverted_ = nullptr;  // drawn unclipped rather than not at all
    return;
  }
  SDL_SetTextureBlendMode(invertedLayer_.get(), SDL_BLENDMODE_BLEND);
  // Both records are emptied together with SDL's own clip, since flush() compares a run's clip
  // with sdlClip_ to decide whether to tell SDL.
  appliedClip_.reset();
  sdlClip_.reset();
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Cleared to full transparency, so that pixels no child draws on leave the frame as it was when
  // the layer is laid over it.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
}

void FrameRenderer::endInverted() {
  if (activeInverted_ == nullptr) {
    return;
  }
  // The children's quads have to be in the layer before the stencil is cut out of it and the
  // target goes back.
  flush();
  const engine::Node& stencil = *activeInverted_->stencil();
  // Without blending, the transparent colour replaces what is there; blended, it would change
  // nothing.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  clearConvex(designToOutput_.after(activeInverted_->stencilToWorldTransform()),
              {{0, 0}, stencil.contentSize()});
  SDL_SetRenderTarget(renderer_, nullptr);
  appliedClip_.reset();
  sdlClip_.reset();
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The copy is drawn at once rather than queued. Nothing waits at this point, so later quads
  // still come out on top of it.
  SDL_RenderCopy(renderer_, invertedLayer_.get(), nullptr, nullptr);
  ++counters_.drawCalls;
  ++counters_.textureBinds;
  // The copy bound the layer without passing through flush(), so the record is set by hand to keep
  // the next count of binds right.
  boundTexture_ = invertedLayer_.get();
  activeInverted_ = nullptr;
}

// Clears the box's image under `toOutput` row by row: SDL's software renderer writes flat
// rectangles over what is there, but not triangles.
void FrameRenderer::clearConvex(const engine::Affine& toOutput, const engine::Rect& box) {
  // The corners go round the box, so that each and its successor form an edge; the loop below
  // relies on it.
  const engine::Vec2 corners[4] = {
      toOutput.apply({box.minX(), box.minY()}), toOutput.apply({box.maxX(), box.minY()}),
      toOutput.apply({box.maxX(), box.maxY()}), toOutput.apply({box.minX(), box.maxY()})};
  float top = corners[0].y;
  float bottom = corners[0].y;
  for (const engine::Vec2& c : corners) {
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  for (int row = static_cast<int>(std::floor(top)); row < static_cast<int>(std::ceil(bottom));
       ++row) {
    // Each row is judged at its pixels' centres, so row 7 is tested at y = 7.5.
    const float y = static_cast<float>(row) + 0.5f;
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (int i = 0; i < 4; ++i) {
      const engine::Vec2 p = corners[i];
      const engine::Vec2 q = corners[(i + 1) % 4];
      // An edge counts from its upper end up to, but not including, its lower one, so a corner on
      // the line is not counted by both edges that run through it. Level edges never match, which
      // also rules out a division by zero.
      if ((p.y <= y && q.y > y) || (q.y <= y && p.y > y)) {
        // On an edge from (0, 0) to (10, 20), the line y = 5 is crossed at x = 2.5.
        const float x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    // A convex shape covers one stretch of each row, from its leftmost crossing to its rightmost.
    // A row with no crossing still has left above right and is passed over.
    if (left < right) {
      const SDL_Rect span{
          static_cast<int>(std::lround(left)), row,
          static_cast<int>(std::lround(right)) - static_cast<int>(std::lround(left)), 1};
      SDL_RenderFillRect(renderer_, &span);
      ++counters_.drawCalls;
    }
  }
}

// --- Nodes ---

void FrameRenderer::drawItem(const engine::DrawItem& item) {
  const engine::Node& node = *item.node;
  const engine::Affine toOutput = designToOutput_.after(item.world);
  // The first matching type wins, so a class derived from one tested here needs its own test
  // before its base's. A node of no listed type draws nothing.
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
    drawSprite(*sprite, toOutput);
  } else if (const auto* button = dynamic_cast<const engine::Button*>(&node)) {
    if (!button->displayedPicture().empty()) {
      drawPicture(button->displayedPicture(), node, toOutput, false, false, SDL_BLENDMODE_BLEND);
    }
  } else if (const auto* layer = dynamic_cast<const engine::ColorLayer*>(&node)) {
    const engine::Color4B fill = layer->fillColor();
    const SDL_Color color{fill.r, fill.g, fill.b, fill.a};
    // A fill taken from the white piece shares a page with texts and particles, and can join their
    // runs.
    if (const DynamicAtlas::Piece* white = fillPiece()) {
      // All four corners sample the white square's middle, so filtering cannot bring in the clear
      // border around it.
      const SDL_FPoint middle{white->source.x + white->source.w / 2,
                              white->source.y + white->source.h / 2};
      quad(white->texture, SDL_BLENDMODE_BLEND, toOutput, {{0, 0}, node.contentSize()}, middle,
           middle, color);
    } else {
      quad(nullptr, SDL_BLENDMODE_BLEND, toOutput, {{0, 0}, node.contentSize()}, {0, 0}, {1, 1},
           color);
    }
  } else if (const auto* label = dynamic_cast<const engine::TextLabel*>(&node)) {
    drawLabel(*label, toOutput);
  } else if (const auto* bar = dynamic_cast<const engine::ProgressBar*>(&node)) {
    drawProgress(*bar, toOutput);
  } else if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node)) {
    // Particles get the world transform alone, because drawParticles() places them in design units
    // and applies designToOutput_ itself.
    drawParticles(*particles, item.world);
  }
}

const Picture& FrameRenderer::pictureToDraw(const std::string& file,
                                            const engine::Affine& toOutput) {
  // Output pixels per unit along each of the node's axes, as large turned or mirrored.
  const engine::Vec2 pixelsPerUnit{std::sqrt(toOutput.a * toOutput.a + toOutput.b * toOutput.b),
                                   std::sqrt(toOutput.c * toOutput.c + toOutput.d * toOutput.d)};
  // The lengths of the transform's two columns do not change with a turn: a node scaled by 2 and
  // turned a quarter has a = 0 and b = 2, and still asks for 2 pixels per unit.
  const Picture& picture = pictures_.get(file, pixelsPerUnit);
  if (picture.placeholder) {
    placeholdersDrawn_.insert(file);
  }
  return picture;
}

void FrameRenderer::drawSprite(const engine::Sprite& sprite, const engine::Affine& toOutput) {
  if (sprite.picture().empty()) {
    return;
  }
  drawPicture(sprite.picture(), sprite, toOutput, sprite.isFlippedX(), sprite.isFlippedY(),
              blendModeFor(renderer_, sprite.blendFunc()));
}

void FrameRenderer::drawPicture(const std::string& file, const engine::Node& node,
                                const engine::Affine& toOutput, bool flipX, bool flipY,
                                SDL_BlendMode blend) {
  const Picture& picture = pictureToDraw(file, toOutput);
  // uv0 belongs to the top left corner and uv1 to the bottom right, so swapping their ends mirrors
  // the pixels. placed() moves the area to match; a picture that covers only part of its node
  // needs both.
  const SDL_FPoint uv0 = onTexture(picture, {flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f});
  const SDL_FPoint uv1 = onTexture(picture, {flipX ? 0.0f : 1.0f, flipY ? 0.0f : 1.0f});
  quad(picture.texture, blend, toOutput, placed(picture, node.contentSize(), flipX, flipY), uv0,
       uv1, tinted(node));
}

void FrameRenderer::drawProgress(const engine::ProgressBar& bar, const engine::Affine& toOutput) {
  const engine::Size size = bar.contentSize();
  if (size.width <= 0 || size.height <= 0 || bar.picture().empty()) {
    return;
  }
  const Picture& picture = pictureToDraw(bar.picture(), toOutput);
  const engine::Rect area = placed(picture, size, false, false);
  // On a bar 200 wide whose picture covers 10 to 190, a visible part from 0 to 100 shows 10 to
  // 100. That is 90 of the picture's 180 units, so u runs from 0 to 0.5 and the picture is cut,
  // not squeezed.
  const engine::Rect full = bar.visibleRect();
  // What shows of the bar, as far as the picture's pixels reach.
  const engine::Rect shown{
      {std::max(full.minX(), area.minX()), std::max(full.minY(), area.minY())},
      {std::min(full.maxX(), area.maxX()) - std::max(full.minX(), area.minX()),
       std::min(full.maxY(), area.maxY()) - std::max(full.minY(), area.minY())}};
  // When the visible part and the picture do not meet, the subtraction gives zero or less.
  if (shown.size.width <= 0 || shown.size.height <= 0) {
    return;
  }
  // The picture's v runs down while the node's y runs up.
  const SDL_FPoint uv0 = onTexture(picture, {(shown.minX() - area.minX()) / area.size.width,
                                             1 - (shown.maxY() - area.minY()) / area.size.height});
  const SDL_FPoint uv1 = onTexture(picture, {(shown.maxX() - area.minX()) / area.size.width,
                                             1 - (shown.minY() - area.minY()) / area.size.height});
  quad(picture.texture, SDL_BLENDMODE_BLEND, toOutput, shown, uv0, uv1, tinted(bar));
}

const DynamicAtlas::Piece* FrameRenderer::lineTexture(const engine::TextLabel& label,
                                                      const std::string& line, int pixelSize) {
  const engine::Color4B fill = label.textColor();
  const std::optional<engine::TextOutline> outline = label.outline();
  // The outline grows with the glyphs: size 2 on a font of size 20 drawn at 40 pixels gives 4. The
  // minimum of 1 keeps a thin outline visible on small text.
  const int outlinePixels =
      outline ? std::max(1, static_cast<int>(std::lround(
                                static_cast<float>(outline->size * pixelSize) / label.fontSize())))
              : 0;
  // The key holds everything that changes the pixels, so anything new that affects how a line is
  // rendered has to be added to it. The text's alpha is left out because drawLabel() applies it as
  // a tint; a fade then reuses one piece. The line comes last, so a '|' inside it cannot be taken
  // for the end of a number.
  textKey_.clear();
  textKey_ += label.fontFile();
  for (const int part :
       {pixelSize, int{fill.r}, int{fill.g}, int{fill.b}, outlinePixels,
        outline ? int{outline->color.r} : 0, outline ? int{outline->color.g} : 0,
        outline ? int{outline->color.b} : 0, outline ? int{outline->color.a} : 0}) {
    textKey_ += '|';
    textKey_ += std::to_string(part);
  }
  textKey_ += '|';
  textKey_ += line;
  if (const DynamicAtlas::Piece* kept = texts_.find(textKey_)) {
    return kept;
  }
  TTF_Font* font = fonts_.get(label.fontFile(), pixelSize);
  if (font == nullptr) {
    return nullptr;
  }
  // The outline is a setting of the font object, which fonts_ may hand out again, so it is set to
  // 0 here and put back to 0 after use.
  TTF_SetFontOutline(font, 0);
  SurfacePtr surface(TTF_RenderUTF8_Blended(font, line.c_str(), {fill.r, fill.g, fill.b, 255}));
  if (surface && outline) {
    TTF_SetFontOutline(font, outlinePixels);
    const engine::Color4B o = outline->color;
    SurfacePtr around(TTF_RenderUTF8_Blended(font, line.c_str(), {o.r, o.g, o.b, o.a}));
    TTF_SetFontOutline(font, 0);
    if (around) {
      // The outlined rendering is wider by outlinePixels on every side, so the plain text laid
      // over it starts that far in.
      SDL_Rect at{outlinePixels, outlinePixels, surface->w, surface->h};
      SDL_BlitSurface(surface.get(), nullptr, around.get(), &at);
      // If the outline could not be rendered, the plain text is kept.
      surface = std::move(around);
    }
  }
  return surface ? texts_.add(textKey_, *surface) : nullptr;
}

void FrameRenderer::drawLabel(const engine::TextLabel& label, const engine::Affine& toOutput) {
  const std::vector<std::string>& lines = label.lines();
  const engine::Size box = label.contentSize();
  if (lines.empty() || box.height <= 0) {
    return;
  }
  // Glyphs are drawn at the size they show at, so text stays sharp at any zoom.
  const float scale = std::max(pixelScale(toOutput), 0.01f);
  // A font of size 24 at a scale of 1.5 is rendered at 36 pixels; the limits of 4 and 400 bound
  // the size of the pieces made.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(label.fontSize() * scale)), 4, 400);
  const float lineHeight = box.height / static_cast<float>(lines.size());
  SDL_Color color = tinted(label);
  // The node's opacity and the text's own alpha multiply: 128 and 128 give 64.
  color.a = static_cast<Uint8>(color.a * label.textColor().a / 255);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) {
      // An empty line draws nothing but keeps its row, as positions are worked out from the index.
      continue;
    }
    const DynamicAtlas::Piece* text = lineTexture(label, lines[i], pixelSize);
    if (text == nullptr) {
      continue;
    }
    // The piece is measured in output pixels; dividing by the scale gives node units, which
    // toOutput scales up again.
    float width = static_cast<float>(text->width) / scale;
    float height = static_cast<float>(text->height) / scale;
    // A line too wide for the box shrinks in both directions, so its letters keep their
    // proportions: 300 by 30 in a box 200 wide becomes 200 by 20.
    if (box.width > 0 && width > box.width) {
      height *= box.width / width;
      width = box.width;
    }
    float left = (box.width - width) / 2;
    if (label.alignment() == engine::TextAlign::kLeft) {
      left = 0;
    } else if (label.alignment() == engine::TextAlign::kRight) {
      left = box.width - width;
    }
    // The node's y runs up, so the first line is the highest: in a box 60 high with three lines,
    // the middles are at 50, 30 and 10.
    const float lineMiddle = box.height - (static_cast<float>(i) + 0.5f) * lineHeight;
    quad(text->texture, SDL_BLENDMODE_BLEND, toOutput,
         {{left, lineMiddle - height / 2}, {width, height}}, {text->source.x, text->source.y},
         {text->source.x + text->source.w, text->source.y + text->source.h}, color);
  }
}

// Keys no text's has: a text's starts with its font's file name.
constexpr const char* kShapeKeys[] = {"\nglow", "\nstar", "\nconfetti"};
constexpr const char* kFillKey = "\nfill";

const DynamicAtlas::Piece* FrameRenderer::shapePiece(Shape shape) {
  // The shape's value indexes both the keys and the pictures and is the number makeShape() tests,
  // so all three have to keep one order.
  const auto number = static_cast<std::size_t>(shape);
  const std::string key = kShapeKeys[number];
  if (const DynamicAtlas::Piece* kept = texts_.find(key)) {
    return kept;
  }
  // The asset folder's white particle pictures, tinted per particle; drawn here without them.
  static constexpr const char* kPictures[] = {"Particle_Glow.png", "Particle_Star.png",
                                              "Particle_Confetti.png"};
  SurfacePtr surface;
  if (const auto path = engine::assets().find(kPictures[number])) {
    surface.reset(IMG_Load(path->c_str()));
  }
  // A picture that is absent or fails to load is replaced by the drawn shape, kept under the same
  // key, so the folder is not searched again while the piece lives.
  if (!surface) {
    surface = makeShape(static_cast<int>(shape));
  }
  return texts_.add(key, *surface);
}

const DynamicAtlas::Piece* FrameRenderer::fillPiece() {
  if (!texts_.usesPages()) {
    return nullptr;  // SDL's software renderer fills without a texture more cheaply
  }
  if (const DynamicAtlas::Piece* kept = texts_.find(kFillKey)) {
    return kept;
  }
  // Two pixels a side give the fill a middle that lies between white pixels, where drawItem()
  // samples it.
  SurfacePtr white = makeSurface(2, 2);
  SDL_FillRect(white.get(), nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  return texts_.add(kFillKey, *white);
}

void FrameRenderer::drawParticles(const engine::ParticleSystem& system,
                                  const engine::Affine& world) {
  if (!system.isActive()) {
    return;
  }
  const EmitterLook& look = emitterLook(system.definitionFile());
  const Shape shape = look.shape == ParticleShape::kStar       ? Shape::kStar
                      : look.shape == ParticleShape::kConfetti ? Shape::kConfetti
                                                               : Shape::kGlow;
  const DynamicAtlas::Piece* piece = shapePiece(shape);
  if (piece == nullptr) {
    return;
  }
  const SDL_FRect& part = piece->source;
  // Glows and stars add their light to what is behind them, while confetti cover it.
  const SDL_BlendMode blend = shape == Shape::kConfetti ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
  // Particles are placed around the node's anchor point, carried into design units by the world
  // transform.
  const engine::Vec2 origin = world.apply({system.anchorPoint().x * system.contentSize().width,
                                           system.anchorPoint().y * system.contentSize().height});
  const float scale = pixelScale(world);
  // The seed is mixed from the definition's file name alone, so it is the same in every frame; the
  // multiplication wraps in unsigned arithmetic, which is well defined.
  std::uint32_t seed = 2166136261u;
  for (const char c : system.definitionFile()) {
    seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  const Uint8 opacity = system.opacity();
  forEachParticle(look, seed, seconds_, [&](const Particle& p) {
    const float half = p.size * scale / 2;
    const float radians = p.rotation * static_cast<float>(std::numbers::pi) / 180;
    // Confetti are strips, the other shapes square.
    const float ax = std::cos(radians) * half;
    const float ay = std::sin(radians) * half;
    // (ax, ay) runs from the centre to the middle of one side and (bx, by) is the same arrow
    // turned a quarter. Unturned, with half = 8, they are (8, 0) and (0, 8), or (0, 4) for
    // confetti.
    const float bx = -ay * (shape == Shape::kConfetti ? 0.5f : 1.0f);
    const float by = ax * (shape == Shape::kConfetti ? 0.5f : 1.0f);
    const engine::Vec2 centre{origin.x + p.x * scale, origin.y + p.y * scale};
    // The colour is packed as red, green, blue and alpha from the top byte down, and each cast
    // keeps the low byte. An alpha of 192 at opacity 128 becomes 96.
    const SDL_Color color{static_cast<Uint8>(p.color >> 24), static_cast<Uint8>(p.color >> 16),
                          static_cast<Uint8>(p.color >> 8),
                          static_cast<Uint8>((p.color & 0xff) * opacity / 255)};
    // Design units have y running up, so the first two corners are the lower ones and take the
    // bottom of the texture part, where v is largest.
    const engine::Vec2 corners[4] = {{centre.x - ax - bx, centre.y - ay - by},
                                     {centre.x + ax - bx, centre.y + ay - by},
                                     {centre.x + ax + bx, centre.y + ay + by},
                                     {centre.x - ax + bx, centre.y - ay + by}};
    const SDL_FPoint uvs[4] = {{part.x, part.y + part.h},
                               {part.x + part.w, part.y + part.h},
                               {part.x + part.w, part.y},
                               {part.x, part.y}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
      const engine::Vec2 at = designToOutput_.apply(corners[i]);
      vertices[i] = {{at.x, at.y}, color, uvs[i]};
    }
    submit(piece->texture, blend, vertices);
  });
}

void FrameRenderer::quad(SDL_Texture* texture, SDL_BlendMode blend, const engine::Affine& toOutput,
                         const engine::Rect& local, SDL_FPoint uv0, SDL_FPoint uv1,
                         SDL_Color color) {
  // The corners run from the top left: right, down, then back left. uv0, uv1 and the triangles in
  // flush() depend on this order.
  const engine::Vec2 corners[4] = {{local.minX(), local.maxY()},
                                   {local.maxX(), local.maxY()},
                                   {local.maxX(), local.minY()},
                                   {local.minX(), local.minY()}};
  const SDL_FPoint uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    const engine::Vec2 at = toOutput.apply(corners[i]);
    vertices[i] = {{at.x, at.y}, color, uvs[i]};
  }
  submit(texture, blend, vertices);
}

namespace {

// The largest side, in output pixels, of a turned quad drawn in one piece: SDL's software
// renderer draws tiles of this size from a phone-sized picture exactly.
constexpr float kLargestTurnedTile = 400;

bool axisAligned(const SDL_Vertex (&v)[4]) {
  const auto same = [](float a, float b) { return a == b; };
  // True for a quad that is upright, mirrored or turned by a quarter; the second half covers the
  // quarter turns, where the first side runs vertically. The comparison is exact, so the slightest
  // tilt counts as turned.
  return (same(v[0].position.y, v[1].position.y) && same(v[2].position.y, v[3].position.y) &&
          same(v[0].position.x, v[3].position.x) && same(v[1].position.x, v[2].position.x)) ||
         (same(v[0].position.x, v[1].position.x) && same(v[2].position.x, v[3].position.x) &&
          same(v[0].position.y, v[3].position.y) && same(v[1].position.y, v[2].position.y));
}

}  // namespace

// Needs corners in order from the top left, clockwise, and a rectangle that overlaps the quad;
// submit() sees to both. The old corner values are copied first, because place() overwrites them
// one at a time.
void cutUpright(SDL_Vertex (&quad)[4], const SDL_FRect& rect) {
  const SDL_FPoint from = quad[0].position;
  const SDL_FPoint to = quad[2].position;
  const SDL_FPoint uv = quad[0].tex_coord;
  const SDL_FPoint alongX{quad[1].tex_coord.x - uv.x, quad[1].tex_coord.y - uv.y};
  const SDL_FPoint alongY{quad[3].tex_coord.x - uv.x, quad[3].tex_coord.y - uv.y};
  const float left = std::max(from.x, rect.x);
  const float top = std::max(from.y, rect.y);
  const float right = std::min(to.x, rect.x + rect.w);
  const float bottom = std::min(to.y, rect.y + rect.h);
  const auto place = [&](SDL_Vertex& corner, float x, float y) {
    // s and t are the new corner's shares of the old width and height. A quad from x = 0 to 100
    // cut at 25 has s = 0.25 and moves a quarter of the way along its texture. Using both texture
    // directions keeps mirrored and quarter-turned pictures right.
    const float s = (x - from.x) / (to.x - from.x);
    const float t = (y - from.y) / (to.y - from.y);
    corner.position = {x, y};
    corner.tex_coord = {uv.x + s * alongX.x + t * alongY.x, uv.y + s * alongX.y + t * alongY.y};
  };
  place(quad[0], left, top);
  place(quad[1], right, top);
  place(quad[2], right, bottom);
  place(quad[3], left, bottom);
}

void FrameRenderer::submit(SDL_Texture* texture, SDL_BlendMode blend,
                           const SDL_Vertex (&corners)[4]) {
  float left = corners[0].position.x;
  float right = left;
  float top = corners[0].position.y;
  float bottom = top;
  for (const SDL_Vertex& v : corners) {
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  const SDL_Rect output{0, 0, outputWidth_, outputHeight_};
  // The output is always one side of this intersection, so there is a value to take even when no
  // clip applies.
  const SDL_Rect view = *intersect(appliedClip_, output);
  // A quad without area, or one that merely touches the visible part's edge, is dropped and
  // counted as culled.
  if (right <= left || bottom <= top || right <= static_cast<float>(view.x) ||
      left >= static_cast<float>(view.x + view.w) || bottom <= static_cast<float>(view.y) ||
      top >= static_cast<float>(view.y + view.h)) {
    ++counters_.quadsCulled;
    return;
  }
  // SDL's software renderer fills a large turned triangle from memory past its texture (and
  // faults), so a turned quad is drawn as tiles small enough to stay exact. The quad is a
  // parallelogram: each tile's corners and texture points are affine blends of its own.
  if (const int tiles =
          static_cast<int>(std::ceil(std::max(right - left, bottom - top) / kLargestTurnedTile));
      tiles > 1 && !axisAligned(corners)) {
    // A point of the quad from its shares u and v along the first and last sides. The vertex
    // starts as a copy of corner 0, which gives every tile that corner's colour.
    const auto at = [&corners](float u, float v) {
      const auto blend2 = [u, v](SDL_FPoint o, SDL_FPoint alongU, SDL_FPoint alongV) {
        return SDL_FPoint{o.x + (alongU.x - o.x) * u + (alongV.x - o.x) * v,
                          o.y + (alongU.y - o.y) * u + (alongV.y - o.y) * v};
      };
      SDL_Vertex vertex = corners[0];
      vertex.position = blend2(corners[0].position, corners[1].position, corners[3].position);
      vertex.tex_coord = blend2(corners[0].tex_coord, corners[1].tex_coord, corners[3].tex_coord);
      return vertex;
    };
    // A turned quad whose box is 900 by 300 needs 3 tiles a side, so it is drawn as 9.
    const float step = 1.0f / static_cast<float>(tiles);
    for (int row = 0; row < tiles; ++row) {
      for (int column = 0; column < tiles; ++column) {
        const float u = static_cast<float>(column) * step;
        const float v = static_cast<float>(row) * step;
        const SDL_Vertex tile[4] = {at(u, v), at(u + step, v), at(u + step, v + step),
                                    at(u, v + step)};
        // Each tile passes through here on its own, so tiles out of view are culled and the others
        // are clipped and counted singly. Its box is small enough that it is not divided as
        // before.
        submit(texture, blend, tile);
      }
    }
    return;
  }
  // SDL's software renderer draws an upright quad as a scaled copy, and that copy faults when
  // the first corner is not the top left (a picture mirrored by a negative scale, as a battle's
  // opponent is). Naming the corners from the top left, clockwise, draws the same pixels.
  const bool upright = axisAligned(corners);
  // order[place] is the corner that belongs at that place. A picture mirrored left to right
  // arrives with its top right corner first and gets {1, 0, 3, 2}; turned quads keep the order
  // they came in.
  int order[4] = {0, 1, 2, 3};
  if (upright) {
    for (int i = 0; i < 4; ++i) {
      // An exact comparison works here, as right and bottom were taken from these same corners.
      const bool atRight = corners[i].position.x == right;
      const bool atBottom = corners[i].position.y == bottom;
      order[atBottom ? (atRight ? 2 : 3) : (atRight ? 1 : 0)] = i;
    }
  }
  SDL_Vertex shown[4] = {corners[order[0]], corners[order[1]], corners[order[2]],
                         corners[order[3]]};
  std::optional<SDL_Rect> clip = appliedClip_;
  if (clip) {
    const auto clipLeft = static_cast<float>(clip->x);
    const auto clipTop = static_cast<float>(clip->y);
    const auto clipRight = static_cast<float>(clip->x + clip->w);
    const auto clipBottom = static_cast<float>(clip->y + clip->h);
    // A quad whose part in the output lies inside the clip draws the same pixels without it.
    const bool inside = std::max(left, 0.0f) >= clipLeft && std::max(top, 0.0f) >= clipTop &&
                        std::min(right, static_cast<float>(outputWidth_)) <= clipRight &&
                        std::min(bottom, static_cast<float>(outputHeight_)) <= clipBottom;
    // Dropping a clip that cuts nothing lets the quad join runs that have none. A quad that is
    // turned, or drawn by a renderer where cutsToClip_ is off, keeps its clip for SDL to apply.
    if (inside) {
      clip.reset();
    } else if (upright && cutsToClip_) {
      // Cut to the clip, an upright quad joins the runs around it; SDL is not asked to clip.
      cutUpright(shown, {clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop});
      // The box has to follow the cut, or runFor() would see overlaps with quads that the hidden
      // part alone reaches.
      left = shown[0].position.x;
      top = shown[0].position.y;
      right = shown[2].position.x;
      bottom = shown[2].position.y;
      clip.reset();
    }
  }
  const Box box{left, top, right, bottom};
  Run& run = runFor(texture, blend, clip, box);
  // Four vertices for each box: flush() takes the number of quads from boxes, so the two lists
  // have to grow together.
  run.vertices.insert(run.vertices.end(), std::begin(shown), std::end(shown));
  run.boxes.push_back(box);
  run.bounds = {std::min(run.bounds.left, left), std::min(run.bounds.top, top),
                std::max(run.bounds.right, right), std::max(run.bounds.bottom, bottom)};
  if (quadLog_ != nullptr) {
    quadLog_->push_back({texture, {shown[0], shown[1], shown[2], shown[3]}});
  }
  ++counters_.quadsDrawn;
}

// Looks from the newest run back for one the quad can join. A label after a picture joins the run
// of an earlier label when it lies clear of the picture; when it overlaps, the search stops and a
// new run begins, so the label stays on top.
FrameRenderer::Run& FrameRenderer::runFor(SDL_Texture* texture, SDL_BlendMode blend,
                                          const std::optional<SDL_Rect>& clip, const Box& box) {
  // Quads whose boxes are more than a pixel apart share no pixel, so either may be drawn first.
  const auto near = [](const Box& a, const Box& b) {
    return a.left < b.right + 1 && b.left < a.right + 1 && a.top < b.bottom + 1 &&
           b.top < a.bottom + 1;
  };
  // The sizes are unsigned, so the subtraction is made only when more than kRunsLookedBack runs
  // are open.
  const std::size_t oldest = openRuns_ > kRunsLookedBack ? openRuns_ - kRunsLookedBack : 0;
  for (std::size_t i = openRuns_; i-- > oldest;) {
    Run& run = runs_[i];
    // Tested before the overlap, because a quad added to the end of a matching run is still drawn
    // after the quads already there.
    if (run.texture == texture && run.blend == blend && sameClip(run.clip, clip)) {
      return run;
    }
    // The run's outer bounds rule out most far quads at once; only when they are near is each box
    // compared.
    if (near(run.bounds, box) && std::any_of(run.boxes.begin(), run.boxes.end(),
                                             [&](const Box& b) { return near(b, box); })) {
      break;  // drawn over that run, so after it
    }
  }
  // Runs past openRuns_ are left over from earlier flushes and are used again, with the memory of
  // their vectors. The list grows only when all are open.
  if (openRuns_ == runs_.size()) {
    runs_.emplace_back();
  }
  Run& run = runs_[openRuns_++];
  run.texture = texture;
  run.blend = blend;
  run.clip = clip;
  // Replaces the bounds left by the run's last use, which submit() would otherwise extend.
  run.bounds = box;
  return run;
}

void FrameRenderer::flush() {
  for (std::size_t i = 0; i < openRuns_; ++i) {
    Run& run = runs_[i];
    // Compared with what SDL was last told, so runs under one clip cost a single call.
    if (!sameClip(run.clip, sdlClip_)) {
      SDL_RenderSetClipRect(renderer_, run.clip ? &*run.clip : nullptr);
      sdlClip_ = run.clip;
    }
    // Blending belongs to the texture in SDL, and runs of one texture may differ in it, so it is
    // set for each run; a run without a texture uses the renderer's draw mode.
    if (run.texture != nullptr) {
      SDL_SetTextureBlendMode(run.texture, run.blend);
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, run.blend);
    }
    const std::size_t quads = run.boxes.size();
    // The index list is the same for every run, so it only grows and is shared. With 12 indices
    // there, for two quads, the next quad starts at vertex 12 / 6 * 4 = 8.
    for (auto first = static_cast<int>(indices_.size() / 6 * 4); indices_.size() < quads * 6;
         first += 4) {
      // Two triangles that share the diagonal from corner 0 to corner 2.
      for (const int corner : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(first + corner);
      }
    }
    SDL_RenderGeometry(renderer_, run.texture, run.vertices.data(),
                       static_cast<int>(run.vertices.size()), indices_.data(),
                       static_cast<int>(quads * 6));
    ++counters_.drawCalls;
    if (run.texture != boundTexture_) {
      ++counters_.textureBinds;
      boundTexture_ = run.texture;
    }
    // Emptied but not freed, so that the next run in this slot fills the same memory.
    run.vertices.clear();
    run.boxes.clear();
  }
  openRuns_ = 0;
}

}  // namespace render
