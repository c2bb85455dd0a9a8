#include "editor/LevelEditor.h"

LevelEditor::LevelEditor() = default;

LevelEditor::~LevelEditor() = default;
