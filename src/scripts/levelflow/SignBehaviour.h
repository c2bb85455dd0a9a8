#pragma once

#include "scripts/Script.h"

#include <string>

// A sign in the world: its text, one line per '\n', drawn with the engine's text centred
// over the owner's position while it is in view, so that a hint stands where it is needed.
// Type name "signbehaviour"; file element "Sign" with the attributes "text" and "size" (the
// glyph height in world units).
class SignBehaviour : public ScriptClass<SignBehaviour>
{
public:
    static constexpr const char* kTypeName = "signbehaviour";
    static constexpr float kDefaultSize = 26.0f;
    static constexpr float kMinSize = 4.0f;

    SignBehaviour();

    void Update(double dt) override;
    // Its settings, read and written by ScriptClass after the frame, in its own element.
    static constexpr const char* kFileElement = "Sign";
    static const FieldList<SignBehaviour>& Fields();

    std::string m_text;
    float m_size = kDefaultSize;
};
