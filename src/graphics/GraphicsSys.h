#pragma once

#include "core/ChangeStamp.h"
#include "core/Colour.h"
#include "core/DebugDrawList.h"
#include "core/Mat4.h"
#include "core/SingleInstance.h"
#include "core/Systems.h"
#include "core/Vec.h"
#include "entities/ComponentTable.h"
#include "graphics/Geometry.h"
#include "graphics/GlyphCache.h"
#include "graphics/QuadRecorder.h"
#include "graphics/RenderTarget.h"
#include "graphics/Shader.h"
#include "graphics/SheetCover.h"
#include "graphics/SpriteBatch.h"
#include "resources/Animation.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class Camera;
class Entity;
class SpriteComponent;
class SpriteResource;
class TransformComponent;

// A line of text drawn over the finished frame, in window pixels.
struct ScreenText
{
    std::string text;
    float x = 0.0f;     // pen start of the baseline, from the window's left edge
    float y = 0.0f;     // baseline, from the window's bottom edge (y up)
    float scale = 1.0f; // 1 draws glyphs GlyphCache::kPixelHeight pixels high
    Colour colour;
};

// The OpenGL renderer. It draws on the context the window created: each frame the
// sprites of the layer map in ascending layer and entity id (layers below 50, then the
// particles, then layers from 50), the editing grid while play is stopped, then the
// off-screen scene composited with the mask target, the screen tint and the grade onto the window
// (or, while that would change nothing, the scene drawn straight onto the window instead),
// queued screen text, the editor, and the buffer swap. Headless every step runs but the
// GL calls: sprites animate, fades switch shading, camera matrices are computed.
class GraphicsSys : public Systems, public SingleInstance<GraphicsSys>
{
public:
    // Layers below this one lie under the particles, the others over them.
    static constexpr uint32_t kParticleLayer = 50;
    static constexpr float kFadeSeconds = 2.0f;
    static constexpr float kGridStep = 64.0f;
    static constexpr uint32_t kInitialTargetWidth = 1080;
    static constexpr uint32_t kInitialTargetHeight = 720;
    // The light of a clear day in the screen program: a tint channel this high lifts the mask's
    // shadow completely.
    static constexpr float kDaylight = 0.3f;

    using Layer = ComponentTable<SpriteComponent>; // owner entity id -> sprite
    using LayerMap = std::map<uint32_t, Layer>;

    ~GraphicsSys() override;

    // Draws one frame (see the class comment); sprites advance their animations by dt.
    void Update(double dt) override;
    // Empties the layer map and the camera list. The active and the editor's camera stay
    // (a level camera has left with its entity by then) and stay listed for resizes.
    void ClearComponentTables();
    // Builds the default, simple, text and screen programs and the named "Greyscale" and
    // "Fading" from the shader sources the resource manager loaded.
    void LoadShaders();
    // Follows the window's client size: viewport, off-screen targets, every registered
    // camera, then UpdateProjection. A zero size (minimised) changes nothing.
    void Resize();
    void Resize(uint32_t width, uint32_t height);
    // Copies the active camera's m_Scale into the zoom and recomputes its matrices.
    void UpdateProjection();

    // Loads an image file as a 2D texture (repeat wrap, nearest filter, no mipmaps: nearest
    // filtering never samples them) and gives its size; 0 x 0 when the file cannot be read or
    // decoded. Headless, or before the renderer exists, the image is only decoded for its size
    // and `texture` stays 0.
    static void InitSpritesheet(const std::string& path, uint32_t& texture, int32_t& width, int32_t& height);
    // The three steps of InitSpritesheet, for loading in the background: a texture name with
    // InitSpritesheet's settings and no image yet (0 without a GL context); the decode alone
    // (any thread; false with the diagnostic in `error`); the upload of decoded pixels (the
    // active unit's binding is kept).
    static uint32_t CreateSpritesheet();
    static bool DecodeSpritesheet(const std::string& path, std::vector<uint8_t>& rgba, int32_t& width,
                                  int32_t& height, std::string& error);
    static void UploadSpritesheet(uint32_t texture, const uint8_t* rgba, int32_t width, int32_t height);
    // Deletes a texture InitSpritesheet made (nothing for 0 or without a GL context).
    static void DeleteSpritesheet(uint32_t texture);
    // Textures made by InitSpritesheet and not deleted yet.
    static size_t LiveSpritesheets();

    // Sprite registration under the sprite's layer and owner id (sprites call these).
    void RegisterSprite(SpriteComponent* sprite);
    // True when the sprite was registered.
    bool UnregisterSprite(SpriteComponent* sprite);
    // Takes a sprite being destroyed out of its layer, found by address alone (its owner
    // may be gone).
    void ForgetSprite(const SpriteComponent* sprite);
    // Stores `layer` in the sprite and, when it is registered, moves it there; nothing
    // when it is there already.
    void ChangeLayer(SpriteComponent* sprite, uint32_t layer);
    const LayerMap& Layers() const { return m_layers; }

    // Camera registration (cameras call these). A registered camera takes the current
    // window size; unregistering the active camera leaves no camera active.
    void RegisterCamera(Camera* camera);
    void UnregisterCamera(Camera* camera);
    const std::vector<Camera*>& Cameras() const { return m_cameras; }
    // Makes `camera` active (adding it to the camera list when missing) and recomputes its
    // matrices; null makes the editor's own camera active (none when it has not set one).
    void SetActiveCamera(Camera* camera);
    Camera* ActiveCamera() const { return m_activeCamera; }
    // How far `entity` is from the active camera's entity; 0 without a renderer, a camera or
    // a transform on either.
    static float DistanceToActiveCamera(const Entity* entity);
    // The camera that SetActiveCamera(nullptr) falls back to.
    void SetEditorCamera(Camera* camera) { m_editorCamera = camera; }
    // The editor's own camera, which stands in while a level has none; game scripts leave it alone.
    bool IsEditorCamera(const Camera* camera) const { return camera && camera == m_editorCamera; }

    // The mask animation, copied from the animation resource `name`. From the next frame
    // the mask target shows its first frame stretched over the window (the sprite
    // "MaskWhite" stands in for a missing sheet); with no frames it stays white.
    void SetMask(const std::string& name);
    const Animation& Mask() const { return m_mask; }
    // The screen tint ("r", "g", "b", "a" of the screen program). The tint is light that
    // lifts the mask's shadow: (r, g, b) = 0.3 lifts it completely and 0 not at all, and
    // `a` weighs the whole effect, so a = 0 (the default) leaves the scene unchanged. The
    // rule is written out in Assets/Shaders/ShaderFB.fs.
    void SetScreenTint(float r, float g, float b, float a);
    const float* ScreenTint() const { return m_screenTint; }
    // Multiplies the composited picture last; (1, 1, 1), the default, changes nothing.
    void SetScreenGrade(float r, float g, float b);
    const float* ScreenGrade() const { return m_screenGrade; }
    // Back to the plain picture: no mask, the default tint and grade.
    void ResetScreenEffects();

    // One step of a fade phase, `transitionTimer` seconds after the phase began;
    // `fadingIn` is the transition phase (false while the old level fades out). The first
    // call of a phase switches every sprite to the "Fading" program; the call at which the
    // timer reaches kFadeSeconds switches every sprite's custom shading off and returns true.
    bool Fade(float transitionTimer, bool fadingIn);
    bool FadeArmed() const { return m_fadeArmed; }

    // The named program; a missing name gains an empty entry (program 0).
    Shader& NamedShader(const std::string& name);
    const std::map<std::string, Shader>& NamedShaders() const { return m_namedShaders; }
    const Shader& DefaultShader() const { return m_defaultShader; }
    const Shader& SimpleShader() const { return m_simpleShader; }
    const Shader& TextShader() const { return m_textShader; }
    const Shader& ScreenShader() const { return m_screenShader; }

    // Debug outlines in world units through the active camera, drawn into whatever target
    // is bound (colliders and the physics system call them during the frame).
    // Kind 0: the unit box in blue; kind 1: the circle in red, 1.42 times larger.
    void DrawDebugShape(Vec2 centre, Vec2 size, int vertexCount, int kind);
    // A line from `from` to `to`; `angleOffset` (radians) turns it about `from`.
    void DrawDebugLine(Vec3 from, Vec3 to, Colour colour, float angleOffset);
    // The outline of a box of `size` about `centre`, turned by `angle` radians.
    void DrawDebugBox(Vec2 centre, Vec2 size, float angle, Colour colour);
    // Each shape of the list as DrawDebugShape, then each line as DrawDebugLine.
    void DrawDebugList(const DebugDrawList& list);

    // Queues `text` for this frame; it is drawn over the composited picture.
    void DrawScreenText(const ScreenText& text);
    const std::vector<ScreenText>& QueuedText() const { return m_queuedText; }
    const GlyphCache& Glyphs() const { return m_glyphs; }

    // Hooks: the particle system draws between layer 49 and layer 50; the editor draws its
    // windows after the composite while g_editorActive is set; the editor's selected
    // entity animates while play is stopped.
    void SetParticleDraw(std::function<void(double dt)> draw) { m_particleDraw = std::move(draw); }
    void SetEditorDraw(std::function<void(double dt)> draw) { m_editorDraw = std::move(draw); }
    // Drawn every frame after the sprites and the grid, camera or not, so that whoever
    // records debug lists (physics) can clear them once a frame, headless too.
    void SetDebugListDraw(std::function<void()> draw) { m_debugListDraw = std::move(draw); }
    void SetEditorSelection(std::function<const Entity*()> selection)
    {
        m_editorSelection = std::move(selection);
    }

    // Hands every sprite and particle quad of the following frames, in drawing order, to
    // `recorder` (null: none, the default).
    void SetQuadRecorder(QuadRecorder recorder) { m_quadRecorder = std::move(recorder); }
    const QuadRecorder& Recorder() const { return m_quadRecorder; }

    bool GridEnabled() const { return m_gridEnabled; }
    void SetGridEnabled(bool enabled) { m_gridEnabled = enabled; }
    // The grid's step in world units (the editor's snap); drawn behind the sprites over
    // the whole view while play is stopped.
    float GridStep() const { return m_gridStep; }
    void SetGridStep(float step) { m_gridStep = step > 0.0f ? step : kGridStep; }
    // Sprite layers the editor hides while play is stopped.
    void SetEditorHiddenLayers(std::set<uint32_t> layers) { m_editorHiddenLayers = std::move(layers); }
    float Zoom() const { return m_zoom; }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    // A GL context is current and its entry points are loaded; false headless.
    bool HasGL() const { return m_hasGL; }
    // Sprites handed to the draw call in the last frame (culled and hidden ones are not).
    uint32_t SpritesDrawn() const { return m_spritesDrawn; }
    // The window's pixels as the last frame left them: RGBA, width x height, bottom row
    // first; empty headless.
    std::vector<uint8_t> ReadWindowPixels() const;
    // The last frame went through the scene target and the composite (not straight to the window).
    bool LastFrameComposited() const { return m_composited; }
    // Sprites of the last frame drawn in bands (see m_drawInBands).
    uint32_t SpritesInBands() const { return m_spritesInBands; }
    // Draw calls the sprites of the last frame took.
    uint32_t SpriteDrawCalls() const { return m_spriteDrawCalls + m_batch.Draws(); }
    // True (the default): runs of sprites sharing a sheet and a program go out as one instanced
    // draw. False: one draw per sprite, the reference the batched pictures are checked against.
    bool m_batchSprites = true;
    // True (the default): a long run of a batch goes out as one list of triangles, each sprite's
    // data written for its four corners. False: one instance a sprite, the reference.
    bool m_listSprites = true;
    // True (the default): while the composite would return the scene unchanged (no weight on the
    // screen tint, a grade of one), the scene is drawn straight onto the window (or, where the
    // scene target cannot be rasterised the window's way up, into it and copied onto the window)
    // and the mask and composite passes are skipped. False: always through the scene target and
    // the composite, the reference the direct pictures are checked against.
    bool m_directWhenPlain = true;
    // Off (the default): the passes of a frame run back to back. On: the frame waits for the
    // GPU after each pass and keeps the wall time each took, for the frame benchmark.
    bool m_timePasses = false;
    struct PassTimes
    {
        double clear = 0.0;     // planning the bands, binding and clearing the scene's target
        double lowLayers = 0.0; // with the editing grid under them
        double particles = 0.0;
        double highLayers = 0.0; // with the debug lists
        double mask = 0.0;
        double composite = 0.0;
        double text = 0.0; // with the editor
        double swap = 0.0;
    };
    // Milliseconds of each pass of the last frame drawn with m_timePasses on.
    const PassTimes& LastPassTimes() const { return m_passTimes; }
    // True (the default): once the targets have the window's size, the composite reads them texel
    // for texel (nearest), which is what filtering them at the pixels' centres gives, and the mask
    // target keeps four channels of which the composite reads three (three-byte texels are a slow
    // path for a software renderer); its opaque colours are written without blending; and light
    // that lifts the mask's shadow completely draws straight to the window (with
    // m_directWhenPlain). False: filtered reads of a three-channel mask, blended, the reference.
    bool m_fastComposite = true;
    // True (the default): what a sprite's draw finds by name (its owner's transform, its sheet,
    // its programs) is kept and found again only when the name or what was searched changes.
    // False: found again at every draw, the reference the kept lookups are checked against.
    bool m_keepLookups = true;
    // True (the default): a sprite that spans many window rows, drawn axis-aligned with a program
    // whose alpha is the sheet's times the tint's, goes out in bands of rows through a scissor:
    // rows of transparent texels are not drawn, rows of opaque ones are drawn without blending
    // (which a software renderer takes as leave to drop what they cover), the rest as usual. Same
    // vertices, same pixels. False: every sprite drawn whole, the reference.
    bool m_drawInBands = true;
    // Forgets what was read of a sheet texture's transparency (the texture changed or went).
    void ForgetSheetCover(uint32_t texture) { m_sheetCovers.Forget(texture); }
    // The off-screen scene and mask textures (GL names; 0 headless). The scene texture holds the
    // last frame drawn through the composite.
    uint32_t SceneTexture() const { return m_sceneTarget.m_texture; }
    // True where the scene texture holds its picture top row first (rasterised the window's way
    // up), false where it holds it as GL's textures do, bottom row first.
    bool SceneRowsTopFirst() const { return m_sceneTarget.m_rowsTopFirst; }
    // Off: the scene target is left in GL's own row order, as where the renderer cannot keep it
    // the window's way up (plain frames are then copied onto the window). Returns
    // SceneRowsTopFirst().
    bool KeepSceneRowsTopFirst(bool on)
    {
        if (m_hasGL)
            m_sceneTarget.KeepRowsTopFirst(on);
        return m_sceneTarget.m_rowsTopFirst;
    }
    uint32_t MaskTexture() const { return m_maskTarget.m_texture; }

private:
    friend class SingleInstance<GraphicsSys>;
    GraphicsSys();

    // Construction steps.
    bool CheckContext() const;
    void InitState();
    void InitVertices();
    void InitTextRenderer();
    void InitFramebuffers();
    void ReleaseResources();

    // Frame steps.
    bool CompositeChangesNothing() const;
    // Binds and clears the target the scene is drawn into: the window itself when `direct` and
    // the scene target is rasterised the window's way up.
    void BeginScene(bool direct);
    // The scene target onto the window texel for texel: the frame that needs no composite, where
    // it could not be drawn there directly.
    void CopySceneToWindow();
    const Camera* DrawingCamera();
    // What the sprites of one walk over the layers share.
    struct SpriteFrame
    {
        const Camera* camera = nullptr;
        Vec3 cameraPosition{};
        Mat4 projView{};
        const Entity* selected = nullptr; // the editor's selection
        double dt = 0.0;
    };
    void DrawLayers(bool overParticles, const Camera* camera, double dt);
    void DrawSprite(SpriteComponent& sprite, const SpriteFrame& frame);
    void RecordSprite(SpriteComponent& sprite, const Mat4& model, const Mat4& projView);
    // The sprite's lookups by name, kept in sprite.m_lookups (see m_keepLookups).
    const Shader& SpriteShader(SpriteComponent& sprite);
    const Shader* SpriteInstancedShader(SpriteComponent& sprite, const Shader& plain);
    TransformComponent* SpriteTransform(SpriteComponent& sprite) const;
    // The sheet of `animation`, or with none that of the "Default" animation; null when missing.
    const SpriteResource* SpriteSheet(SpriteComponent& sprite, const Animation* animation) const;
    bool BindSpriteCell(SpriteComponent& sprite, const Shader& shader);
    bool ResolveSpriteCell(SpriteComponent& sprite, Mat4& texMat, uint32_t& texture);
    void DrawSpritePlain(SpriteComponent& sprite, const Shader& shader, const TransformComponent& transform,
                         const Mat4& projView);
    // Whether the sprite, once its cell is found, is drawn this frame.
    static bool ShownThisFrame(const SpriteComponent& sprite, const TransformComponent* transform,
                               const SpriteFrame& frame);
    // A sprite drawn in bands (see m_drawInBands): its cell and the rectangles it still has to draw
    // once what later sprites cover for certain is left out.
    struct BandPlan
    {
        const SpriteComponent* sprite = nullptr;
        Mat4 texMat{};
        uint32_t texture = 0;
        struct Strip
        {
            int from = 0; // window columns [from, to)
            int to = 0;
            std::vector<sheet_cover::Band> bands;
        };
        std::vector<Strip> strips; // side by side over the quad's columns
        int left = 0;              // window columns the quad covers for certain
        int right = 0;
        std::vector<sheet_cover::Region> regions;
    };
    // The frame's band plans, in drawing order (none when bands are off).
    void PlanBands(const SpriteFrame& frame);
    bool PlanSprite(SpriteComponent& sprite, const Shader& shader, const TransformComponent& transform,
                    const Mat4& projView, BandPlan& plan);
    // The sprite drawn by its plan; false, having drawn nothing, when it has none.
    bool DrawSpriteInBands(SpriteComponent& sprite, const Shader& shader, const TransformComponent& transform,
                           const Mat4& projView);
    SpriteFrame FrameFor(const Camera* camera, double dt) const;
    // The instanced form of a sprite program, or null when it has none.
    const Shader* InstancedShader(const Shader& plain) const;
    void LoadInstancedShader(const Shader& plain, const std::string& vertex, const std::string& fragment);
    void DrawGrid(const Camera& camera);
    // The physics system's debug lists: its requested outlines (then cleared), and with
    // debug drawing on every collider's outline and the velocity lines.
    void MaskPass();
    void DrawMaskPicture();
    void Composite();
    void DrawQueuedText();
    void DrawText(const ScreenText& text);
    void SwapBuffers();
    // The simple program set up for a debug outline through the active camera; null when
    // nothing can be drawn.
    const Shader* BeginDebugDraw(const Mat4& transform, const Colour& colour);
    void BindTexture(uint32_t texture) const;

    LayerMap m_layers;
    std::vector<Camera*> m_cameras;
    bool m_gridEnabled = false;
    float m_gridStep = kGridStep;
    std::set<uint32_t> m_editorHiddenLayers;
    float m_zoom = 1.0f;
    std::map<std::string, Shader> m_namedShaders;
    GlyphCache m_glyphs;
    Shader m_defaultShader;
    Shader m_simpleShader;
    Shader m_textShader;
    Shader m_screenShader;
    uint32_t m_width = kInitialTargetWidth;
    uint32_t m_height = kInitialTargetHeight;
    Vec3 m_lineReference{1.0f, 0.0f, 0.0f};
    Animation m_mask;
    float m_screenTint[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    float m_screenGrade[3] = {1.0f, 1.0f, 1.0f};
    Camera* m_activeCamera = nullptr;
    Camera* m_editorCamera = nullptr;
    bool m_fadeArmed = true;
    float m_fadeDuration = 0.0f;
    bool m_hasGL = false;
    bool m_noCameraReported = false;
    uint32_t m_spritesDrawn = 0;
    uint32_t m_spriteDrawCalls = 0;
    uint32_t m_spritesInBands = 0;
    Geometry m_geometry;
    SpriteBatch m_batch;
    std::map<uint32_t, Shader> m_instanced; // plain program name -> its instanced form
    std::set<uint32_t> m_bandSafePrograms;  // programs whose alpha is the sheet's times the tint's
    SheetCovers m_sheetCovers;
    std::vector<BandPlan> m_bandPlans;
    size_t m_nextBandPlan = 0;
    uint64_t m_shaderStamp = NextChangeStamp(); // changes when the programs are built again
    RenderTarget m_sceneTarget;
    RenderTarget m_maskTarget;
    bool m_targetsSized = false; // a resize has given the targets and the viewport one size
    bool m_maskCurrent = false;  // the mask target holds the mask picture at the window size
    std::vector<ScreenText> m_queuedText;
    std::function<void(double)> m_particleDraw;
    std::function<void(double)> m_editorDraw;
    std::function<void()> m_debugListDraw;
    std::function<const Entity*()> m_editorSelection;
    QuadRecorder m_quadRecorder;
    PassTimes m_passTimes;
    bool m_composited = false;
};
