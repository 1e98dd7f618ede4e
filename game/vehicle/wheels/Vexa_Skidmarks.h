#pragma once
// The scene's skid marks: every wheel's strips, drawn as one mesh. Sections live in a ring of
// fixed size, so the marks of a long session overwrite the oldest ones instead of growing.
// Section points are world positions, so the manager's object sits at the origin.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Vector4.h"

namespace game {

class Vexa_Skidmarks : public engine::Behaviour {
public:
    // One section of a strip.
    struct markSection {
        engine::Vector3 pos;      // centre, raised above the ground along the normal
        engine::Vector3 normal;   // ground normal
        engine::Vector4 tangent;  // the strip's sideways direction, w = 1
        engine::Vector3 posl;     // left edge point
        engine::Vector3 posr;     // right edge point
        float intensity = 0;      // darkness 0..1
        // Index of the previous section of the same strip, not reduced to the ring; −1 for
        // the first section of a strip.
        int lastIndex = -1;
    };

    engine::Ref<engine::MeshFilter> meshFilter;
    int maxMarks = 1024;                 // ring size: the most sections kept
    float markWidth = 0.275f;            // m
    float groundOffset = 0.02f;          // m above the contact point, along the normal
    float minDistance = 0.05f;           // m from the previous section of a strip before a new one
    int indexShift = 0;                  // unused
    int numMarks = 0;                    // sections ever added
    std::vector<markSection> skidmarks;  // the ring
    bool updated = false;                // sections added since the last mesh rebuild

    // Adds a section continuing the strip whose last section is `lastIndex` (−1 starts a new
    // strip). Returns the index to pass as `lastIndex` next time, or −1 for a negative
    // intensity.
    int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, int lastIndex);

    // Builds the mesh from the ring, one quad per section that continues a live section.
    void rebuildMesh();

    // A manager object for a scene that has none and no template to make one from.
    static Vexa_Skidmarks& createManager();

    void onCreate() override;
    void onStart() override;
    // The mesh waits for the frame's updates, so it is rebuilt at most once a frame.
    void onLateUpdate() override;

private:
    struct MeshScratch {
        std::vector<engine::Vector3> vertices, normals;
        std::vector<engine::Vector4> tangents;
        std::vector<engine::Color> colors;
        std::vector<engine::Vector2> uvs;
        std::vector<int> triangles;
    };
    MeshScratch scratch_;

    markSection& slot(int index) { return skidmarks[static_cast<std::size_t>(index % maxMarks)]; }
};

}  // namespace game
