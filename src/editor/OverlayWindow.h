#pragma once

#include <string>
#include <vector>

class LevelEditor;

// The "Fixed Overlay" of "Extra Info": pointer positions, frame rate, ids, the selection,
// the editor camera, and the per-system frame times as a plot and a histogram.
class OverlayWindow
{
public:
    // x of the overlay: beside the hierarchy window when that is shown.
    static float X(bool hierarchyShown, float windowWidth)
    {
        return hierarchyShown ? windowWidth * 0.2f : 10.0f;
    }

    void Draw(LevelEditor& editor);

    // The values plotted this frame: the system times collected while the previous
    // frame's overlay was drawn, in name order.
    const std::vector<float>& Plotted() const { return m_plotted; }
    const std::vector<std::string>& Names() const { return m_names; }

private:
    void Collect();

    std::vector<float> m_plotted;
    std::vector<float> m_collected;
    std::vector<std::string> m_names;
};
