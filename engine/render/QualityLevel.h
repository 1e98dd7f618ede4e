#pragma once
// What one graphics quality level asks of the renderer.
#include <string>

namespace engine {

struct QualityLevel {
    std::string name;
    float renderScale = 1;       // fraction of the window's pixels drawn, 0..1
    int antiAliasing = 0;        // samples per pixel; 0 is off
    bool shadows = true;         // cars cast shadows at all
    bool groundDetail = true;    // the asphalt grain on the roads
    bool skyGradient = true;     // the sky shaded to the zenith; else all of it the horizon's haze
    bool edgeSmoothing = false;  // the edge filter over the frame (cheap anti-aliasing)
    int shadowMapSize = 0;       // texels a side of the sun's shadow map; 0 draws the blob instead
};

}  // namespace engine
