#pragma once

#include "core/Vec.h"
#include "scripts/Script.h"

#include <cstdint>

template <class T> struct FieldList;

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
    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;
    // Every saved or edited field, in file order.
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
