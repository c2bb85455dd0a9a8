#pragma once

#include "core/Vec.h"
#include "scripts/Script.h"

#include <cstdint>

// A still image on a timer: invisible for `delayTime`, then it grows from `startScale`
// to `endScale` over `inTime`, stays for `stayTime` and fades out over `outTime`.
// The owner needs a transform and a sprite. A grow or fade time of 0 (or below) skips
// straight to the end of that phase. Type name "cutscene"; file element "CutScene" with
// "delayTime", "inTime", "stayTime", "outTime" and children "startScale", "endScale".
class CutScene : public ScriptClass<CutScene>
{
public:
    static constexpr const char* kTypeName = "cutscene";

    enum Phase : int32_t
    {
        Delay = 0,
        Grow = 1,
        Stay = 2,
        FadeOut = 3,
    };

    CutScene();

    void Init() override;
    void Update(double dt) override;
    // Its settings, read and written by ScriptClass after the frame, in its own element.
    static constexpr const char* kFileElement = "CutScene";
    static const FieldList<CutScene>& Fields();

    int32_t m_phase = Delay;
    Vec3 m_startScale{128.0f, 128.0f, 0.0f};
    Vec3 m_endScale{128.0f, 128.0f, 0.0f};
    float m_delayTime = 0.0f;
    float m_inTime = 0.0f;
    float m_stayTime = 0.0f;
    float m_outTime = 0.0f;
    float m_timer = 0.0f;
    float m_alpha = 0.0f;

private:
    void StepDelay();
    void StepGrow(float dt);
    void StepFadeOut(float dt);
    void FinishGrow();
    void ApplyAlpha();
};
