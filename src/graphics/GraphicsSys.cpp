// GraphicsSys, in this order:
//   start-up: CheckContext, InitState, InitVertices, InitTextRenderer, InitFramebuffers,
//     ReleaseResources, LoadShaders;
//   window size: Resize, UpdateProjection;
//   the frame: Update, DrawingCamera, DrawLayers, SpriteShader, BindTexture, BindSpriteCell,
//     DrawSprite, DrawGrid, MaskPass, Composite;
//   screen text: DrawScreenText, DrawQueuedText, DrawText, SwapBuffers;
//   tables: ClearComponentTables, sprites by layer, cameras;
//   screen effects: SetMask, SetScreenTint, NamedShader, Fade.
// Elsewhere: debug outlines and lists in DebugDraw.cpp, textures in Spritesheet.cpp.
#include "graphics/GraphicsSys.h"

#include "core/AppHost.h"
#include "core/BasePath.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderMath.h"
#include "graphics/SpriteComponent.h"
#include "platform/Window.h"
#include "resources/AnimationResource.h"
#include "resources/ResourceManager.h"
#include "resources/ShaderResource.h"
#include "resources/SpriteResource.h"

#include <GL/glew.h>
#include <algorithm>
#include <chrono>
#include <cmath>

// The log lines say "GraphicsSystem::" and "GraphicSys::" as the logs always have: they are
// matched by what reads the logs.
namespace
{
const Colour kGridColour{255, 255, 255, 40};
const Colour kGridAxisColour{255, 255, 255, 110};
constexpr const char* kMaskFallbackSprite = "MaskWhite";
// Fallback for a sprite without a current animation: ResolveSpriteCell then shows the whole sheet
// this animation names instead of one cell.
constexpr const char* kDefaultAnimation = "Default";
constexpr const char* kFadingShader = "Fading";
constexpr const char* kGreyscaleShader = "Greyscale";

// The vertex program places the unit quad with trans and projview and picks the cell with texMat,
// as the instanced one does and as the bands are worked out.
bool PlacesAsInstanced(const std::string& vertex)
{
    return vertex.find("gl_Position = projview * trans * vec4(position, 1.0);") != std::string::npos &&
           vertex.find("cellCoord = (texMat * vec4(texCoord, 0.0, 1.0)).xy;") != std::string::npos;
}

// The fragment program's alpha is the sheet texel's times the tint's "a", as in the game's own sprite
// programs: a transparent texel then changes nothing and an opaque one under an opaque tint
// covers. Anything else written (a discard, a second colour) is taken as not so.
bool AlphaIsSheetTimesTint(const std::string& fragment)
{
    const auto count = [&fragment](const std::string& text)
    {
        size_t n = 0;
        for (size_t at = fragment.find(text); at != std::string::npos; at = fragment.find(text, at + 1))
            ++n;
        return n;
    };
    if (count("fragColour") != 2 || count("discard") != 0 || count("texture(") != 1)
        return false;
    const bool plain = count("fragColour = texture(sheet, cellCoord) * vec4(r, g, b, a);") == 1;
    const bool keepsTexel = count("vec4 texel = texture(sheet, cellCoord)") == 1 &&
                            (count("fragColour = vec4(vec3(grey), texel.a) * vec4(r, g, b, a);") == 1 ||
                             (count("vec4 texel = texture(sheet, cellCoord) * vec4(r, g, b, a);") == 1 &&
                              count("fragColour = vec4(texel.rgb * light, texel.a);") == 1));
    return plain || keepsTexel;
}

platform::NativeWindow* GameWindow()
{
    return TheApp().NativeWindow();
}

// What the mouse's world position follows; read at every mouse move, so it never
// outlives the renderer.
CameraView ActiveCameraView()
{
    const Camera* camera = GraphicsSys::HasInstance() ? GraphicsSys::Instance()->ActiveCamera() : nullptr;
    if (!camera)
        return CameraView{};
    const Vec3 position = camera->Position();
    return CameraView{camera->m_Scale, position.x, position.y};
}

// A context the caller made current itself (a tool or a test without the game window).
bool CallerContextReady()
{
    // Both halves are needed: glGetString gives null without a current context, and
    // glGenVertexArrays is a GLEW pointer that stays null until the loader has run.
    return glGetString(GL_VERSION) != nullptr && glGenVertexArrays != nullptr;
}

// 2 / w and 2 / h: window pixels, origin at the bottom left.
Mat4 WindowPixelProjection(uint32_t width, uint32_t height)
{
    // Maps x to x * 2 / w - 1, and y likewise. In an 800 x 600 window, pixel (400, 300) lands on
    // (0, 0) and (800, 600) on (1, 1). Neither size may be zero.
    Mat4 projection = mat4::Identity();
    mat4::At(projection, 0, 0) = 2.0f / static_cast<float>(width);
    mat4::At(projection, 1, 1) = 2.0f / static_cast<float>(height);
    mat4::At(projection, 2, 2) = -1.0f;
    mat4::At(projection, 3, 0) = -1.0f;
    mat4::At(projection, 3, 1) = -1.0f;
    return projection;
}
} // namespace

GraphicsSys::GraphicsSys() : Systems("Graphics")
{
    FactorySys::AddTableClearer(this, [this] { ClearComponentTables(); });
    m_hasGL = CheckContext();
    InitState();
    InitVertices();
    InitTextRenderer();
    InitFramebuffers();
    Log("GraphicsSys::Ctor::Success");
    TheApp().SetCameraViewSource(&ActiveCameraView);
}

GraphicsSys::~GraphicsSys()
{
    FactorySys::RemoveTableClearer(this);
    ReleaseResources();
    // The programs go while the window's context is still current.
    m_defaultShader = Shader();
    m_simpleShader = Shader();
    m_textShader = Shader();
    m_screenShader = Shader();
    m_namedShaders.clear();
    Log("GraphicsSys::Dtor::Success");
}

// The answer depends on a current context and a ready loader alone. A pixel format poorer than
// wanted, or a missing double buffer, is logged and the renderer still draws.
bool GraphicsSys::CheckContext() const
{
    if (g_headless)
        return false;
    platform::NativeWindow* window = GameWindow();
    if (!window)
        return CallerContextReady();
    const platform::ContextState state = platform::GetContextState(window);
    // Stays 0 unless verbose, so the colour test below cannot fail then. With verbose on, a 32-bit
    // display asks for min(32, 24) = 24 bits and a 16-bit one for 16.
    int wantedColourBits = 0;
    if (g_verbose)
    {
        if (state.displayModeRead)
            wantedColourBits = std::min(state.displayBitsPerPixel, 24);
        else
            Log("GraphicsSys::Ctor::Failed devMode");
    }
    if (state.current)
    {
        if (state.colourBits < wantedColourBits || state.depthBits < 24 || state.stencilBits < 8)
            Log("GraphicsSys::Ctor::Error Pixel 1");
        if (!state.doubleBuffered)
            Log("GraphicsSys::Ctor::Error Pixel 2");
    }
    if (!state.contextCreated)
        Log("GraphicsSys::Ctor::Error Create Context");
    else if (!state.current)
        Log("GraphicsSys::Ctor::Error Make Current");
    if (!state.loaderReady)
        Log("GraphicsSys::Ctor::Error glew Init");
    return state.current && state.loaderReady;
}

void GraphicsSys::InitState()
{
    m_gridEnabled = true;
    if (m_hasGL)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glDisable(GL_MULTISAMPLE);
    }
    Log("GraphicsSys::Init::Success");
}

void GraphicsSys::InitVertices()
{
    if (m_hasGL)
    {
        m_geometry.Create();
        // The batch is handed the sprite quad's buffers, so the geometry must exist before this.
        // ReleaseResources goes the other way, batch first and geometry after.
        m_batch.Create(m_geometry.spriteQuad.vbo, m_geometry.spriteQuad.ebo);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75. With the colour factors it would give 0.25 + 0.25 = 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Without a depth test the order of drawing alone decides what covers what, which is why
        // DrawLayers must keep to layer order and flush its batch before anything else draws.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
    Log("GraphicsSystem::InitVertices::Success");
}

void GraphicsSys::InitTextRenderer()
{
    const std::string basePath = BasePath();
    if (m_glyphs.Build(GlyphCache::FindFont(basePath), m_hasGL))
        Log("GraphicsSystem::InitTextRenderer::Success");
}

void GraphicsSys::InitFramebuffers()
{
    if (!m_hasGL)
        return;
    if (m_sceneTarget.Create(m_width, m_height) && m_maskTarget.Create(m_width, m_height))
        Log("GraphicsSystem::InitFramebuffers::Success");
    else
        Log("GraphicSys::Init::Frame Buffer failed");
    // The window's frame and the composited one must be the same bytes: the scene target is
    // rasterised the window's way up, or else the plain frame is drawn there too and copied.
    if (!m_sceneTarget.KeepRowsTopFirst())
        Log("GraphicsSystem::InitFramebuffers::The scene target cannot keep the window's rows, "
            "plain frames are copied onto the window");
    BindWindowFramebuffer();
}

void GraphicsSys::ReleaseResources()
{
    if (m_hasGL)
    {
        m_sceneTarget.Release();
        m_maskTarget.Release();
        m_maskCurrent = false;
        m_sheetCovers.Clear();
        m_batch.Release();
        m_geometry.Release();
    }
    m_glyphs.Release();
    Log("GraphicsSys::ReleaseResources::Success");
}

void GraphicsSys::LoadShaders()
{
    struct Program
    {
        Shader* target;
        const char* vertex;
        const char* fragment;
        bool sprites = false;
    };
    const Program programs[] = {
        {&m_defaultShader, "Shader.vs", "Shader.fs", true},
        {&m_simpleShader, "ShaderSimple.vs", "ShaderSimple.fs"},
        {&m_textShader, "ShaderText.vs", "ShaderText.fs"},
        {&m_screenShader, "ShaderFB.vs", "ShaderFB.fs"},
        {&NamedShader(kGreyscaleShader), "CustomVertex.vs", "Greyscale.fs", true},
        {&NamedShader(kFadingShader), "CustomVertex.vs", "Fading.fs", true},
    };
    ResourceManager* resources = ResourceManager::Instance();
    // Keyed by program name, which GL may hand out again once the old programs are gone.
    m_instanced.clear();
    m_bandSafePrograms.clear();
    m_shaderStamp = NextChangeStamp();
    for (const Program& program : programs)
    {
        const auto vertex = resources->GetShaderResource(program.vertex);
        const auto fragment = resources->GetShaderResource(program.fragment);
        if (!vertex || !fragment)
        {
            const std::string message = std::string("GraphicsSys::LoadShaders::Missing shader source ") +
                                        (vertex ? program.fragment : program.vertex) +
                                        ", the program is left empty";
            m_hasGL ? LogError(message) : Log(message);
            *program.target = Shader();
            continue;
        }
        if (m_hasGL)
            *program.target = Shader(vertex->m_source, fragment->m_source);
        if (m_hasGL && program.sprites)
        {
            LoadInstancedShader(*program.target, vertex->m_source, fragment->m_source);
            if (!program.target->Empty() && PlacesAsInstanced(vertex->m_source) &&
                AlphaIsSheetTimesTint(fragment->m_source))
                m_bandSafePrograms.insert(program.target->m_program);
        }
    }
}

void GraphicsSys::LoadInstancedShader(const Shader& plain, const std::string& vertex,
                                      const std::string& fragment)
{
    // Only a vertex program that places and picks the cell as the instanced one does: another would
    // draw other pixels, so its sprites keep one draw each.
    const std::string instancedFragment = SpriteBatch::InstancedFragmentSource(fragment);
    if (plain.Empty() || !PlacesAsInstanced(vertex) || instancedFragment.empty())
        return;
    Shader instanced(SpriteBatch::InstancedVertexSource(), instancedFragment);
    if (!instanced.Empty())
        m_instanced[plain.m_program] = std::move(instanced);
}

// The pointer refers to an entry of m_instanced and is good until LoadShaders clears that map. The
// instanced form is a separate GL program, so a uniform set on the plain one does not reach it;
// Fade sets both.
const Shader* GraphicsSys::InstancedShader(const Shader& plain) const
{
    const auto found = m_instanced.find(plain.m_program);
    return found == m_instanced.end() ? nullptr : &found->second;
}

float GraphicsSys::DistanceToActiveCamera(const Entity* entity)
{
    const Camera* camera = HasInstance() ? Instance()->ActiveCamera() : nullptr;
    const Entity* cameraEntity = camera ? camera->m_owner : nullptr;
    const TransformComponent* from =
        cameraEntity ? cameraEntity->GetComponent<TransformComponent>() : nullptr;
    const TransformComponent* to = entity ? entity->GetComponent<TransformComponent>() : nullptr;
    if (!from || !to)
        return 0.0f;
    const Vec3 d = from->GetPosition() - to->GetPosition();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void GraphicsSys::Resize()
{
    if (TheApp().HasWindow())
        Resize(TheApp().WindowWidth(), TheApp().WindowHeight());
    else
        Resize(m_width, m_height);
}

void GraphicsSys::Resize(uint32_t width, uint32_t height)
{
    // Keeping the last size that was not zero also protects WindowPixelProjection, which divides
    // by these members.
    if (width == 0 || height == 0)
        return;
    m_width = width;
    m_height = height;
    if (m_hasGL)
    {
        glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        m_sceneTarget.Respecify(width, height, true);
        m_maskTarget.Respecify(width, height, true);
        // The mask picture has to be drawn again at the new size, so MaskPass is told that the
        // target is out of date.
        m_maskCurrent = false;
        m_targetsSized = true;
        BindWindowFramebuffer();
    }
    // Inactive cameras get the size too, so that one activated later already has it. Their
    // matrices are left alone here; SetActiveCamera recomputes them.
    for (Camera* camera : m_cameras)
    {
        camera->m_width = static_cast<float>(width);
        camera->m_height = static_cast<float>(height);
    }
    UpdateProjection();
}

void GraphicsSys::UpdateProjection()
{
    if (!m_activeCamera)
        return;
    m_zoom = m_activeCamera->m_Scale;
    m_activeCamera->UpdateMatrices();
}

void GraphicsSys::Update(double dt)
{
    const Camera* camera = DrawingCamera();
    m_spritesDrawn = 0;
    m_spriteDrawCalls = 0;
    m_spritesInBands = 0;
    m_batch.ResetCounts();
    m_batch.m_lists = m_listSprites;
    const bool direct = m_hasGL && m_directWhenPlain && CompositeChangesNothing();
    m_composited = m_hasGL && !direct;
    const bool timed = m_timePasses && m_hasGL;
    auto passStart = std::chrono::steady_clock::now();
    // The time since the last mark, once the GPU has done what it was given.
    const auto mark = [&](double& slot)
    {
        if (!timed)
            return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        slot = std::chrono::duration<double, std::milli>(now - passStart).count();
        passStart = now;
    };
    if (timed)
        m_passTimes = PassTimes{};
    PlanBands(FrameFor(camera, dt));
    if (m_hasGL)
        BeginScene(direct);
    mark(m_passTimes.clear);
    // Behind every sprite, so that what is placed on it stays in plain sight (timed with the
    // layers below the particles).
    if (camera && m_gridEnabled && !g_playing)
        DrawGrid(*camera);
    DrawLayers(false, camera, dt);
    mark(m_passTimes.lowLayers);
    if (camera && m_particleDraw)
        m_particleDraw(dt);
    mark(m_passTimes.particles);
    DrawLayers(true, camera, dt);
    if (m_debugListDraw)
        m_debugListDraw();
    mark(m_passTimes.highLayers);
    if (direct && !m_sceneTarget.m_rowsTopFirst)
    {
        CopySceneToWindow();
        mark(m_passTimes.composite);
    }
    else if (!direct)
    {
        MaskPass();
        mark(m_passTimes.mask);
        Composite();
        mark(m_passTimes.composite);
    }
    DrawQueuedText();
    if (g_editorActive && m_editorDraw)
        m_editorDraw(dt);
    mark(m_passTimes.text);
    SwapBuffers();
    mark(m_passTimes.swap);
}

bool GraphicsSys::CompositeChangesNothing() const
{
    // With no weight on the tint (and finite light) the screen program returns the scene's
    // colour times the grade, and opaque alpha: a grade of one makes it the scene itself.
    // So it does with light of at least a clear day's in every channel, whatever the weight:
    // the light then lifts the mask's shadow completely (a shade of exactly one).
    // Before the first resize the scene is stretched from its initial size, so it composites.
    const float* tint = m_screenTint;
    const float* grade = m_screenGrade;
    const bool unweighted =
        tint[3] <= 0.0f && !std::isnan(tint[0]) && !std::isnan(tint[1]) && !std::isnan(tint[2]);
    const bool fullLight =
        !std::isnan(tint[3]) && tint[0] >= kDaylight && tint[1] >= kDaylight && tint[2] >= kDaylight;
    return m_targetsSized && (unweighted || (m_fastComposite && fullLight)) && grade[0] == 1.0f &&
           grade[1] == 1.0f && grade[2] == 1.0f;
}

void GraphicsSys::BeginScene(bool direct)
{
    // Straight onto the window only where the scene target is rasterised the window's way up:
    // elsewhere a sample point on a pixel's edge (a sprite's edge or a texel's boundary at a
    // camera between pixels) would fall on the other side of it, which changes bytes.
    if (direct && m_sceneTarget.m_rowsTopFirst)
        BindWindowFramebuffer();
    else
        m_sceneTarget.Bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The composite writes opaque alpha. Drawn straight onto the window (or copied there) the
    // scene keeps the cleared one: blending over an alpha of one gives one, and what is drawn
    // without blending is opaque. No blend factor reads the target's alpha, so colours are the
    // same either way.
}

void GraphicsSys::CopySceneToWindow()
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_sceneTarget.m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const auto width = static_cast<GLint>(m_width);
    const auto height = static_cast<GLint>(m_height);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindWindowFramebuffer();
}

// Logs once when the usable camera is lost rather than at each frame. The flag is reset when a
// usable camera is back, so a later loss is logged again.
const Camera* GraphicsSys::DrawingCamera()
{
    if (m_activeCamera && m_activeCamera->Transform())
    {
        m_noCameraReported = false;
        return m_activeCamera;
    }
    if (!m_noCameraReported)
        Log(m_activeCamera
                ? "GraphicsSys::Update::The active camera's entity has no transform, nothing is drawn"
                : "GraphicsSys::Update::No active camera, nothing is drawn");
    m_noCameraReported = true;
    return nullptr;
}

GraphicsSys::SpriteFrame GraphicsSys::FrameFor(const Camera* camera, double dt) const
{
    // What every sprite of the walk reads from the camera and the editor, found once.
    SpriteFrame frame;
    frame.camera = camera;
    if (camera)
    {
        frame.cameraPosition = camera->Position();
        frame.projView = camera->ProjView();
    }
    frame.selected = m_editorSelection ? m_editorSelection() : nullptr;
    frame.dt = dt;
    return frame;
}

void GraphicsSys::DrawLayers(bool overParticles, const Camera* camera, double dt)
{
    const SpriteFrame frame = FrameFor(camera, dt);
    const auto first = overParticles ? m_layers.lower_bound(kParticleLayer) : m_layers.begin();
    const auto last = overParticles ? m_layers.end() : m_layers.lower_bound(kParticleLayer);
    for (auto layer = first; layer != last; ++layer)
    {
        if (!g_playing && m_editorHiddenLayers.count(layer->first))
            continue;
        // A sprite's draw may not change the layer map, so the walk needs no copy.
        for (auto& [uid, sprite] : layer->second)
            DrawSprite(*sprite, frame);
    }
    // Whatever comes next (particles, the grid, the composite) draws over these sprites.
    if (m_hasGL)
        m_batch.Flush();
}

const Shader& GraphicsSys::SpriteShader(SpriteComponent& sprite)
{
    SpriteLookups& kept = sprite.m_lookups;
    // The shade name counts only while custom shading is on, so renaming the shade of a sprite
    // that draws with the default program causes no new lookup.
    const bool same = m_keepLookups && kept.shaderStamp == m_shaderStamp &&
                      kept.custom == sprite.m_customShade &&
                      (!kept.custom || kept.shadeName == sprite.m_shadeName);
    if (!same)
    {
        kept.shaderStamp = m_shaderStamp;
        kept.custom = sprite.m_customShade;
        kept.shadeName = kept.custom ? sprite.m_shadeName : std::string();
        // The kept address stays good when programs are rebuilt, because LoadShaders assigns into
        // the same map entry. Whether that entry holds a program is tested at each call, not kept.
        kept.named = kept.custom ? &NamedShader(sprite.m_shadeName) : nullptr;
        kept.instancedFound = false;
    }
    // A name without a program (the lookup adds it empty) draws with the default one.
    return kept.named && !kept.named->Empty() ? *kept.named : m_defaultShader;
}

const Shader* GraphicsSys::SpriteInstancedShader(SpriteComponent& sprite, const Shader& plain)
{
    SpriteLookups& kept = sprite.m_lookups;
    // Null is a valid answer (no instanced form), so instancedFound records that the search was
    // made. The program name is compared because the same sprite can move between its named
    // program and the default one.
    if (!m_keepLookups || !kept.instancedFound || kept.plainProgram != plain.m_program)
    {
        kept.plainProgram = plain.m_program;
        kept.instanced = InstancedShader(plain);
        kept.instancedFound = true;
    }
    return kept.instanced;
}

TransformComponent* GraphicsSys::SpriteTransform(SpriteComponent& sprite) const
{
    SpriteLookups& kept = sprite.m_lookups;
    const uint64_t stamp = TransformComponent::LifetimesStamp();
    // The owner is compared as well as the stamp, or a sprite given to another entity would go on
    // drawing at the old one's place. A null result is kept too, so a sprite without a transform
    // is not searched again at each draw.
    if (!m_keepLookups || kept.transformStamp != stamp || kept.transformOwner != sprite.m_owner)
    {
        kept.transformOwner = sprite.m_owner;
        kept.transformStamp = stamp;
        kept.transform = sprite.m_owner ? sprite.m_owner->GetComponent<TransformComponent>() : nullptr;
    }
    return kept.transform;
}

const SpriteResource* GraphicsSys::SpriteSheet(SpriteComponent& sprite, const Animation* animation) const
{
    SpriteLookups& kept = sprite.m_lookups;
    const ResourceManager* resources = ResourceManager::Instance();
    const uint64_t stamp = resources->Generation();
    const bool viaFallback = animation == nullptr;
    // The kept sheet and animation are raw pointers with no share in ownership, so they are reused
    // only while the resource manager's generation is unchanged. A switch between fallback and
    // real animation also starts afresh, because the fallback is looked up only when it is wanted.
    if (!m_keepLookups || kept.sheetStamp != stamp || kept.sheetViaFallback != viaFallback)
    {
        kept.sheetStamp = stamp;
        kept.sheetViaFallback = viaFallback;
        kept.fallback = viaFallback ? resources->GetAnimationResource(kDefaultAnimation).get() : nullptr;
        kept.sheetFound = false;
    }
    if (viaFallback && !kept.fallback)
        return nullptr;
    // Scripts and the editor rename sheets in place, so the name is compared at every draw.
    const std::string& name = viaFallback ? kept.fallback->m_sheetName : animation->m_sheetName;
    // A missing sheet is remembered as null and not searched for again until the name, the
    // generation or the use of the fallback changes. sheetFound means that the search was made,
    // not that it succeeded.
    if (!kept.sheetFound || name != kept.sheetName)
    {
        kept.sheetName = name;
        kept.sheet = resources->GetSpriteResource(name).get();
        kept.sheetFound = true;
    }
    return kept.sheet;
}

void GraphicsSys::BindTexture(uint32_t texture) const
{
    if (!m_hasGL)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
}

// Works out the texture and the part of it to show without touching GL state, so the batched and
// the plain path can share it. False means there is nothing to draw, and the two outputs must not
// be used then.
bool GraphicsSys::ResolveSpriteCell(SpriteComponent& sprite, Mat4& texMat, uint32_t& texture)
{
    const Animation* animation = sprite.ClampToCurrentAnimation();
    if (!animation)
    {
        const SpriteResource* sheet = SpriteSheet(sprite, nullptr);
        if (!sheet)
            return false;
        texMat = mat4::Identity();
        texture = sheet->Texture();
        return true;
    }
    if (animation->m_frames.empty())
        return false;
    // A script may have cut the frame list below the frame count.
    if (sprite.m_currSprite >= animation->m_frames.size())
        sprite.m_currSprite = 0;
    const SpriteResource* sheet = SpriteSheet(sprite, animation);
    if (!sheet)
        return false;
    texMat = SpriteComponent::CellTextureMatrix(animation->m_frames[sprite.m_currSprite], sprite.m_flipped);
    texture = sheet->Texture();
    return true;
}

bool GraphicsSys::BindSpriteCell(SpriteComponent& sprite, const Shader& shader)
{
    Mat4 texMat;
    uint32_t texture = 0;
    if (!ResolveSpriteCell(sprite, texMat, texture))
        return false;
    shader.SetMat4(Shader::SpriteMatrix::TexMat, texMat);
    BindTexture(texture);
    return true;
}

void GraphicsSys::DrawSprite(SpriteComponent& sprite, const SpriteFrame& frame)
{
    const Shader& shader = SpriteShader(sprite);
    const Shader* instanced = m_batchSprites && m_hasGL ? SpriteInstancedShader(sprite, shader) : nullptr;
    Mat4 texMat;
    uint32_t texture = 0;
    bool hasCell = false;
    if (instanced)
        hasCell = ResolveSpriteCell(sprite, texMat, texture);
    else
    {
        shader.Use();
        hasCell = BindSpriteCell(sprite, shader);
    }
    if (!hasCell)
    {
        if (m_hasGL && !instanced)
            UnbindAll();
        return;
    }
    const TransformComponent* transform = SpriteTransform(sprite);
    if (ShownThisFrame(sprite, transform, frame))
    {
        ++m_spritesDrawn;
        if (m_quadRecorder)
            RecordSprite(sprite, transform->m_model, frame.projView);
        const bool inBands = DrawSpriteInBands(sprite, shader, *transform, frame.projView);
        if (!inBands && instanced)
        {
            const Colour& c = sprite.m_colour;
            m_batch.Add(
                *instanced, texture, frame.projView,
                {transform->m_model, texMat, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}});
        }
        else if (!inBands && m_hasGL)
            DrawSpritePlain(sprite, shader, *transform, frame.projView);
    }
    if (sprite.AnimationStepAllowed(frame.selected))
        sprite.StepAnimation(static_cast<float>(frame.dt));
    if (m_hasGL && !instanced)
        UnbindAll();
}

bool GraphicsSys::ShownThisFrame(const SpriteComponent& sprite, const TransformComponent* transform,
                                 const SpriteFrame& frame)
{
    const Camera* camera = frame.camera;
    const bool visible =
        camera && transform &&
        render_math::SpriteInView(transform->m_position, transform->m_scale, frame.cameraPosition,
                                  camera->m_width, camera->m_height, camera->m_Scale);
    return visible && sprite.m_owner->m_active && sprite.m_enabled && !sprite.m_onMask;
}

void GraphicsSys::RecordSprite(SpriteComponent& sprite, const Mat4& model, const Mat4& projView)
{
    RecordedQuad quad;
    Mat4 texMat;
    if (!ResolveSpriteCell(sprite, texMat, quad.texture))
        return;
    const Mat4 matrix = mat4::Multiply(projView, model);
    // The sprite quad's corners and texture coordinates, around it.
    constexpr float kCorners[4][4] = {{-0.5f, -0.5f, 0.0f, 1.0f},
                                      {0.5f, -0.5f, 1.0f, 1.0f},
                                      {0.5f, 0.5f, 1.0f, 0.0f},
                                      {-0.5f, 0.5f, 0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        quad.corners[i] = quad_recording::Project(matrix, kCorners[i][0], kCorners[i][1]);
        quad.uvs[i] = quad_recording::Apply(texMat, kCorners[i][2], kCorners[i][3]);
    }
    const Colour& c = sprite.m_colour;
    quad.tint = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    m_quadRecorder(quad);
}

void GraphicsSys::DrawSpritePlain(SpriteComponent& sprite, const Shader& shader,
                                  const TransformComponent& transform, const Mat4& projView)
{
    // Queued instances go first, so the order stays that of the layer.
    m_batch.Flush();
    shader.Use();
    m_geometry.spriteQuad.Bind();
    shader.SetMat4(Shader::SpriteMatrix::Trans, transform.m_model);
    shader.SetMat4(Shader::SpriteMatrix::Projview, projView);
    shader.SetTint(sprite.m_colour);
    glDrawElements(GL_TRIANGLES, Geometry::kSpriteIndices, GL_UNSIGNED_INT, nullptr);
    ++m_spriteDrawCalls;
}

namespace
{
// A smaller sprite gains less from bands than it loses by leaving its batch. Clip space is two
// units across the target each way; the diagonals alone give the share of an axis-aligned sprite
// (the only kind drawn in bands), before any matrix product.
bool LargeEnoughForBands(const TransformComponent& transform, const Mat4& projView)
{
    constexpr float kLeastShareOfTarget = 1.0f / 8.0f;
    using mat4::At;
    const float share = std::abs(At(projView, 0, 0) * At(projView, 1, 1) * At(transform.m_model, 0, 0) *
                                 At(transform.m_model, 1, 1)) *
                        0.25f;
    return share >= kLeastShareOfTarget;
}
} // namespace

bool GraphicsSys::PlanSprite(SpriteComponent& sprite, const Shader& shader,
                             const TransformComponent& transform, const Mat4& projView, BandPlan& plan)
{
    if (!m_drawInBands || !m_hasGL || !m_targetsSized || !m_bandSafePrograms.count(shader.m_program))
        return false;
    using mat4::At;
    if (!LargeEnoughForBands(transform, projView))
        return false;
    const Mat4 placed = mat4::Multiply(projView, transform.m_model);
    // Axis-aligned and without perspective: clip y follows the quad's local y alone.
    const bool alongAxes = At(placed, 1, 0) == 0.0f && At(placed, 0, 1) == 0.0f && At(placed, 0, 3) == 0.0f &&
                           At(placed, 1, 3) == 0.0f && At(placed, 3, 3) == 1.0f;
    if (!alongAxes)
        return false;
    Mat4& texMat = plan.texMat;
    uint32_t& texture = plan.texture;
    if (!ResolveSpriteCell(sprite, texMat, texture) || At(texMat, 1, 0) != 0.0f || At(texMat, 0, 1) != 0.0f)
        return false;
    // The cell's texel rectangle, from where texMat takes the quad's corners.
    const float u0 = At(texMat, 3, 0), u1 = u0 + At(texMat, 0, 0);
    const float v0 = At(texMat, 3, 1), v1 = v0 + At(texMat, 1, 1);
    const sheet_cover::AlphaCounts& counts = m_sheetCovers.Counts(texture);
    if (counts.Empty())
        return false;
    const int sheetWidth = counts.Width();
    const int sheetHeight = counts.Height();
    const int left = static_cast<int>(std::floor(std::min(u0, u1) * sheetWidth));
    const int right = static_cast<int>(std::ceil(std::max(u0, u1) * sheetWidth));
    const int top = static_cast<int>(std::floor(std::min(v0, v1) * sheetHeight));
    const int bottom = static_cast<int>(std::ceil(std::max(v0, v1) * sheetHeight));
    const sheet_cover::RowMapping mapping{At(placed, 1, 1), At(placed, 3, 1), At(texMat, 1, 1),
                                          At(texMat, 3, 1)};
    const float width = static_cast<float>(m_width);
    // The quad's window columns, and the texel column a window x samples.
    const float x0 = (At(placed, 3, 0) - 0.5f * std::abs(At(placed, 0, 0)) + 1.0f) * 0.5f * width;
    const float x1 = (At(placed, 3, 0) + 0.5f * std::abs(At(placed, 0, 0)) + 1.0f) * 0.5f * width;
    const auto texelAt = [&](float x)
    {
        const float local = ((x * 2.0f / width - 1.0f) - At(placed, 3, 0)) / At(placed, 0, 0);
        return (At(texMat, 0, 0) * (local + 0.5f) + At(texMat, 3, 0)) * static_cast<float>(sheetWidth);
    };
    // Strips of columns, each with the covers of the texel columns it samples (a column of margin
    // each way), so that a silhouette's rows split into narrower mixed parts.
    constexpr int kStripColumns = 128;
    const int first = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int last = std::min(static_cast<int>(m_width), static_cast<int>(std::ceil(x1)) + 1);
    const std::vector<int> sampled =
        sheet_cover::SampledRows(mapping, static_cast<int>(m_height), sheetHeight, top, bottom - top);
    bool gains = false;
    plan.strips.clear();
    for (int from = first; from < last; from = (from / kStripColumns + 1) * kStripColumns)
    {
        const int to = std::min(last, (from / kStripColumns + 1) * kStripColumns);
        const float a = texelAt(static_cast<float>(from - 1));
        const float b = texelAt(static_cast<float>(to + 1));
        int stripLeft = std::max(left, static_cast<int>(std::floor(std::min(a, b))));
        int stripRight = std::min(right, static_cast<int>(std::floor(std::max(a, b))) + 1);
        if (!(stripLeft < stripRight))
        {
            stripLeft = left;
            stripRight = right;
        }
        BandPlan::Strip strip{from, to, {}};
        strip.bands = sheet_cover::WindowBands(sampled, counts.RowCovers(stripLeft, stripRight, top, bottom));
        gains = gains || std::any_of(strip.bands.begin(), strip.bands.end(),
                                     [](const sheet_cover::Band& band)
                                     { return band.cover != sheet_cover::Cover::Mixed; });
        plan.strips.push_back(std::move(strip));
    }
    if (!gains)
        return false;
    // The columns whose pixel centres lie well inside the quad.
    plan.left = static_cast<int>(std::ceil(x0)) + 1;
    plan.right = static_cast<int>(std::floor(x1)) - 1;
    plan.sprite = &sprite;
    return true;
}

void GraphicsSys::PlanBands(const SpriteFrame& frame)
{
    m_bandPlans.clear();
    m_nextBandPlan = 0;
    if (!m_drawInBands || !m_hasGL || !frame.camera)
        return;
    for (auto& [number, layer] : m_layers)
    {
        if (!g_playing && m_editorHiddenLayers.count(number))
            continue;
        for (auto& [uid, sprite] : layer)
        {
            // The size first: most sprites are small, and this walk is over every one of them.
            const TransformComponent* transform = SpriteTransform(*sprite);
            BandPlan plan;
            if (transform && LargeEnoughForBands(*transform, frame.projView) &&
                ShownThisFrame(*sprite, transform, frame) &&
                PlanSprite(*sprite, SpriteShader(*sprite), *transform, frame.projView, plan))
                m_bandPlans.push_back(std::move(plan));
        }
    }
    // From the last sprite to the first, each leaves out what those after it cover.
    sheet_cover::Occlusion occlusion(static_cast<int>(m_width), static_cast<int>(m_height));
    for (auto plan = m_bandPlans.rbegin(); plan != m_bandPlans.rend(); ++plan)
    {
        const bool opaque = plan->sprite->m_colour.a == 255;
        plan->regions.clear();
        for (const BandPlan::Strip& strip : plan->strips)
        {
            const std::vector<sheet_cover::Region> regions =
                occlusion.Visible(strip.bands, strip.from, strip.to, opaque);
            plan->regions.insert(plan->regions.end(), regions.begin(), regions.end());
        }
        plan->regions = sheet_cover::JoinSideBySide(std::move(plan->regions));
        if (!opaque)
            continue;
        for (const BandPlan::Strip& strip : plan->strips)
            occlusion.AddOpaque(strip.bands, std::max(plan->left, strip.from),
                                std::min(plan->right, strip.to));
    }
}

bool GraphicsSys::DrawSpriteInBands(SpriteComponent& sprite, const Shader& shader,
                                    const TransformComponent& transform, const Mat4& projView)
{
    if (m_nextBandPlan >= m_bandPlans.size() || m_bandPlans[m_nextBandPlan].sprite != &sprite)
        return false;
    const BandPlan& plan = m_bandPlans[m_nextBandPlan++];
    m_batch.Flush();
    shader.Use();
    m_geometry.spriteQuad.Bind();
    shader.SetMat4(Shader::SpriteMatrix::Trans, transform.m_model);
    shader.SetMat4(Shader::SpriteMatrix::Projview, projView);
    shader.SetMat4(Shader::SpriteMatrix::TexMat, plan.texMat);
    shader.SetTint(sprite.m_colour);
    BindTexture(plan.texture);
    glEnable(GL_SCISSOR_TEST);
    for (const sheet_cover::Region& region : plan.regions)
    {
        // Opaque texels under an opaque tint blend to themselves, alpha one included.
        if (region.opaque)
            glDisable(GL_BLEND);
        glScissor(region.x, region.y, region.width, region.height);
        glDrawElements(GL_TRIANGLES, Geometry::kSpriteIndices, GL_UNSIGNED_INT, nullptr);
        ++m_spriteDrawCalls;
        if (region.opaque)
            glEnable(GL_BLEND);
    }
    glDisable(GL_SCISSOR_TEST);
    ++m_spritesInBands;
    UnbindAll();
    return true;
}

void GraphicsSys::DrawGrid(const Camera& camera)
{
    if (!m_hasGL)
        return;
    const Vec3 c = camera.Position();
    const float halfWidth = camera.m_width * 0.5f * camera.m_Scale;
    const float halfHeight = camera.m_height * 0.5f * camera.m_Scale;
    const Vec2 low{c.x - halfWidth, c.y - halfHeight};
    const Vec2 high{c.x + halfWidth, c.y + halfHeight};
    // At most a line every few pixels.
    const auto limitFor = [](float pixels) { return static_cast<size_t>(std::max(1.0f, pixels / 6.0f)); };
    for (float x : render_math::GridLines(low.x, high.x, m_gridStep, limitFor(camera.m_width)))
        DrawDebugBox({x, c.y}, {0.0f, high.y - low.y}, 0.0f, x == 0.0f ? kGridAxisColour : kGridColour);
    for (float y : render_math::GridLines(low.y, high.y, m_gridStep, limitFor(camera.m_height)))
        DrawDebugBox({c.x, y}, {high.x - low.x, 0.0f}, 0.0f, y == 0.0f ? kGridAxisColour : kGridColour);
}

void GraphicsSys::MaskPass()
{
    // The mask target keeps its picture until the mask or the window size changes.
    if (!m_hasGL || m_maskCurrent)
        return;
    m_maskTarget.Bind();
    m_maskTarget.Respecify(m_width, m_height, m_fastComposite);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawMaskPicture();
    m_maskCurrent = true;
}

namespace
{
// Filtering and wrap of the bound texture: smooth and clamped for the mask, or back to the
// nearest-texel, repeating sampling every sprite sheet has.
void SetMaskSampling(bool smooth)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, smooth ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, smooth ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}
} // namespace

void GraphicsSys::DrawMaskPicture()
{
    if (m_mask.m_frames.empty())
        return;
    const ResourceManager* resources = ResourceManager::Instance();
    auto sheet = resources->GetSpriteResource(m_mask.m_sheetName);
    // A sheet whose texture is 0 counts as missing, both for the mask's own sheet and for the
    // fallback.
    if (!sheet || sheet->Texture() == 0)
        sheet = resources->GetSpriteResource(kMaskFallbackSprite);
    if (!sheet || sheet->Texture() == 0)
        return;
    m_defaultShader.Use();
    m_defaultShader.SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    m_geometry.spriteQuad.Bind();
    // The unit quad stretched over clip space: the picture covers the target whatever
    // the camera, its top row at the top of the screen.
    m_defaultShader.SetMat4("trans", mat4::Scale(2.0f, 2.0f, 1.0f));
    m_defaultShader.SetMat4("projview", mat4::Identity());
    // Just the first frame is used: a mask with several frames does not animate.
    m_defaultShader.SetMat4("texMat", SpriteComponent::CellTextureMatrix(m_mask.m_frames.front(), false));
    BindTexture(sheet->Texture());
    // A mask is a small picture of soft shading: filtered, it stretches without steps, and
    // clamped, its top row does not blend with its bottom one.
    SetMaskSampling(true);
    glDrawElements(GL_TRIANGLES, Geometry::kSpriteIndices, GL_UNSIGNED_INT, nullptr);
    // Filter and wrap belong to the texture, not to the draw, so sprites using the same sheet
    // would inherit the smooth setting. It must be undone before UnbindAll, while the texture is
    // still bound.
    SetMaskSampling(false);
    UnbindAll();
}

void GraphicsSys::Composite()
{
    if (!m_hasGL)
        return;
    BindWindowFramebuffer();
    const bool texelForTexel = m_fastComposite && m_targetsSized;
    const Shader& screen = m_screenShader;
    screen.Use();
    screen.SetTint(m_screenTint[0], m_screenTint[1], m_screenTint[2], m_screenTint[3]);
    screen.SetVec4("grade", m_screenGrade[0], m_screenGrade[1], m_screenGrade[2], 1.0f);
    m_geometry.screenQuad.Bind();
    // Before the first resize the scene is stretched, and only filtering gives its picture.
    const GLint filter = texelForTexel ? GL_NEAREST : GL_LINEAR;
    const auto bindTarget = [filter](GLenum unit, uint32_t texture)
    {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    };
    screen.SetInt("screenTexture", 0);
    bindTarget(GL_TEXTURE0, m_sceneTarget.m_texture);
    screen.SetInt("mask", 1);
    screen.SetInt("sceneRowsTopFirst", m_sceneTarget.m_rowsTopFirst ? 1 : 0);
    bindTarget(GL_TEXTURE1, m_maskTarget.m_texture);
    // The composite writes opaque colours, which blending leaves as they are: without it the
    // window's old pixels need not be read.
    if (m_fastComposite)
        glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    UnbindAll();
}

std::vector<uint8_t> GraphicsSys::ReadWindowPixels() const
{
    std::vector<uint8_t> pixels;
    if (!m_hasGL)
        return pixels;
    // Widened to size_t before multiplying, so a large window cannot overflow 32 bits. At 1080 x
    // 720 this is 3,110,400 bytes.
    pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
    BindWindowFramebuffer();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void GraphicsSys::DrawScreenText(const ScreenText& text)
{
    // Keeps a copy, so the caller's text may go at once. Lines are drawn in the order queued, and
    // one queued after DrawQueuedText has run appears in the next frame.
    m_queuedText.push_back(text);
}

void GraphicsSys::DrawQueuedText()
{
    if (m_hasGL && !m_textShader.Empty())
    {
        m_textShader.Use();
        m_textShader.SetMat4("projection", WindowPixelProjection(m_width, m_height));
        m_geometry.glyphQuad.Bind();
        glActiveTexture(GL_TEXTURE0);
        for (const ScreenText& text : m_queuedText)
            DrawText(text);
        UnbindAll();
    }
    // Emptied even when nothing could be drawn; headless or without a text program the queue would
    // otherwise grow frame after frame.
    m_queuedText.clear();
}

void GraphicsSys::DrawText(const ScreenText& text)
{
    const Colour& colour = text.colour;
    m_textShader.SetVec4("textColour", colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f,
                         colour.a / 255.0f);
    // glBufferSubData writes to the buffer bound here, and binding a vertex array does not set
    // that binding.
    glBindBuffer(GL_ARRAY_BUFFER, m_geometry.glyphQuad.vbo);
    float pen = text.x;
    for (char code : text.text)
    {
        // Looked up one char at a time. A code without a glyph is skipped and leaves the pen where
        // it is, so it makes no gap.
        const Glyph* glyph = m_glyphs.Find(code);
        if (!glyph)
            continue;
        const std::array<float, 24> quad = GlyphQuad(*glyph, pen, text.y, text.scale);
        glBindTexture(GL_TEXTURE_2D, glyph->texture);
        // The same buffer is overwritten for each glyph, hence one draw per glyph. glBufferSubData
        // allocates nothing, so the buffer must already hold these 24 floats, 96 bytes.
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad.data());
        glDrawArrays(GL_TRIANGLES, 0, Geometry::kGlyphVertices);
        // The advance is in 1/64 pixel, and the shift drops the fraction: 1152 >> 6 is 18 pixels,
        // or 9 at scale 0.5.
        pen += static_cast<float>(glyph->advance >> 6) * text.scale;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GraphicsSys::SwapBuffers()
{
    if (platform::NativeWindow* window = GameWindow())
        platform::SwapWindow(window);
}

// The loop at the end may meet a null camera or the same one twice; RegisterCamera ignores both.
void GraphicsSys::ClearComponentTables()
{
    m_layers.clear();
    m_cameras.clear();
    // Cameras unregister when their entity goes, so whatever is still named here lives on
    // (the editor's own camera, outside the level).
    for (Camera* camera : {m_activeCamera, m_editorCamera})
        RegisterCamera(camera);
}

void GraphicsSys::RegisterSprite(SpriteComponent* sprite)
{
    if (!sprite || !sprite->m_owner)
        return;
    // The table is found through m_layer, here and when the sprite is taken out. Writing m_layer
    // directly on a registered sprite would leave its pointer behind in the old layer, so changes
    // go through ChangeLayer.
    m_layers[sprite->m_layer].Add(sprite->m_owner->m_uid, sprite);
}

bool GraphicsSys::UnregisterSprite(SpriteComponent* sprite)
{
    if (!sprite || !sprite->m_owner)
        return false;
    const auto found = m_layers.find(sprite->m_layer);
    if (found == m_layers.end())
        return false;
    return found->second.Remove(sprite->m_owner->m_uid, sprite);
}

// Has no null test, and reads the sprite's layer, so it must be called while the object's members
// are still readable.
void GraphicsSys::ForgetSprite(const SpriteComponent* sprite)
{
    const auto found = m_layers.find(sprite->m_layer);
    if (found != m_layers.end())
        found->second.Forget(sprite);
}

void GraphicsSys::ChangeLayer(SpriteComponent* sprite, uint32_t layer)
{
    if (!sprite || sprite->m_layer == layer)
        return;
    // Must come before the new number is stored, since UnregisterSprite searches the layer the
    // sprite names at that moment. A sprite that was not registered just gets the number and stays
    // unregistered.
    const bool registered = UnregisterSprite(sprite);
    sprite->m_layer = layer;
    if (registered)
        RegisterSprite(sprite);
}

void GraphicsSys::RegisterCamera(Camera* camera)
{
    if (!camera || std::find(m_cameras.begin(), m_cameras.end(), camera) != m_cameras.end())
        return;
    m_cameras.push_back(camera);
    // A camera made after the last resize (every level's) would otherwise keep its
    // 1920 x 1080 default and show the world at the wrong size until the window changes.
    camera->m_width = static_cast<float>(m_width);
    camera->m_height = static_cast<float>(m_height);
}

// The renderer holds plain pointers, so a camera must pass through here before it is destroyed;
// Resize would otherwise write into freed memory.
void GraphicsSys::UnregisterCamera(Camera* camera)
{
    std::erase(m_cameras, camera);
    if (m_activeCamera == camera)
        m_activeCamera = nullptr;
    if (m_editorCamera == camera)
        m_editorCamera = nullptr;
}

void GraphicsSys::SetActiveCamera(Camera* camera)
{
    // Registering comes first because it gives a new camera the window size, which must be in
    // place before its matrices are computed below.
    if (camera)
        RegisterCamera(camera);
    m_activeCamera = camera ? camera : m_editorCamera;
    if (m_activeCamera)
        m_activeCamera->UpdateMatrices();
}

void GraphicsSys::SetMask(const std::string& name)
{
    m_mask = ResourceManager::Instance()->CopyAnimationResource(name);
    // Marks the picture for redrawing but draws nothing. While frames go straight to the window
    // MaskPass is skipped, and the flag waits for the next composited frame.
    m_maskCurrent = false;
}

void GraphicsSys::SetScreenTint(float r, float g, float b, float a)
{
    m_screenTint[0] = r;
    m_screenTint[1] = g;
    m_screenTint[2] = b;
    m_screenTint[3] = a;
}

void GraphicsSys::SetScreenGrade(float r, float g, float b)
{
    m_screenGrade[0] = r;
    m_screenGrade[1] = g;
    m_screenGrade[2] = b;
}

void GraphicsSys::ResetScreenEffects()
{
    m_mask = Animation{};
    m_maskCurrent = false;
    // With a weight of 0 here and a grade of one below, Update can again draw straight onto the
    // window.
    SetScreenTint(1.0f, 1.0f, 1.0f, 0.0f);
    SetScreenGrade(1.0f, 1.0f, 1.0f);
}

Shader& GraphicsSys::NamedShader(const std::string& name)
{
    return m_namedShaders[name];
}

bool GraphicsSys::Fade(float transitionTimer, bool fadingIn)
{
    const Shader& fading = NamedShader(kFadingShader);
    if (m_hasGL)
        fading.Use();
    if (m_fadeArmed)
    {
        // Runs at the first call of a phase only, so a sprite registered later in the phase is not
        // switched to the fading program. SpriteShader notices the changed fields at the next
        // draw.
        m_fadeDuration = kFadeSeconds;
        m_fadeArmed = false;
        for (auto& [number, layer] : m_layers)
            for (auto& [uid, sprite] : layer)
            {
                sprite->m_customShade = true;
                sprite->m_shadeName = kFadingShader;
            }
    }
    // With a duration of 2, a timer of 0.5 updates the uniforms and returns false. A timer of 2.0
    // falls through, turns custom shading off, arms the next phase and returns true. A first call
    // that already has 2.0 or more does both halves at once.
    if (m_fadeDuration > transitionTimer)
    {
        // Uniforms belong to one program, so the plain and the instanced form are both set;
        // otherwise batched sprites would not follow the fade.
        if (m_hasGL)
            for (const Shader* program : {&fading, InstancedShader(fading)})
            {
                if (!program)
                    continue;
                program->Use();
                program->SetInt("fadeIn", fadingIn ? 1 : 0);
                program->SetFloat("time", transitionTimer);
                program->SetFloat("timeToFade", kFadeSeconds);
            }
        return false;
    }
    for (auto& [number, layer] : m_layers)
        for (auto& [uid, sprite] : layer)
            sprite->m_customShade = false;
    m_fadeArmed = true;
    return true;
}
