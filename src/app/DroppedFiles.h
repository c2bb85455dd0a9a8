#pragma once

// Top floor (app): included by main, the app folder and tests, never by the folders below.

#include "platform/MessageBox.h"

#include <string>
#include <vector>

// One thing to do about files dropped onto the window.
struct DropAction
{
    enum class Kind
    {
        ImportShader,
        ImportSprite,
        ImportAudio,
        ShowMessage,
    };
    Kind kind = Kind::ShowMessage;
    std::string path;                // the file to import
    platform::MessageBoxRequest box; // the message to show
    bool operator==(const DropAction& other) const
    {
        return kind == other.kind && path == other.path && box.icon == other.box.icon &&
               box.caption == other.box.caption && box.text == other.box.text;
    }
};

// Sorts dropped files by type: a vertex and a fragment shader may come together, an
// image or a sound alone; anything else gets a message. A type is recognised by its
// extension text anywhere in the file name ("hero.vs.png" is a shader); folder
// names do not count.
std::vector<DropAction> SortDroppedFiles(const std::vector<std::string>& paths);
