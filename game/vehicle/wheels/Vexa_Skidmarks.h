#pragma once
// The scene's skid marks: every wheel's strips, drawn as one mesh. Sections live in a ring of
// fixed size, so the marks of a long session overwrite the oldest ones instead of growing.
// Section points are world positions, so the manager's object sits at the origin.
//
// The mesh holds one quad per ring slot: four vertices and two triangles, the quad that joins
// the slot's section to the previous section of its strip. A slot whose section starts a strip,
// or whose previous section has been overwritten, draws nothing: its triangles collapse onto
// one vertex, and its vertices sit at the section's centre. So a frame writes only the quads
// of the sections it added and of those that lost their start, whatever the ring holds.
//
// Marks are dark grey rubber, as dark as the tyre slid, and fade out through the older part of
// the ring, so the oldest are gone before the ring writes over them. A mark's age is counted
// from the fade clock, which moves on every fadeRefresh sections and then recolours the marks
// old enough to fade; between those moments nothing old is written again.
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
    engine::Color markColor{0.13f, 0.13f, 0.14f, 1};  // worn rubber
    float markOpacity = 0.72f;                        // alpha of a mark of intensity 1
    float fadeFrom = 0.5f;  // share of the ring a mark ages through before it fades
    int fadeRefresh = 64;   // sections between moves of the fade clock

    // The colour a section's end of a quad gets: its intensity and age in the ring.
    engine::Color colorOf(const markSection& section, int index) const;

    // Adds a section continuing the strip whose last section is `lastIndex` (−1 starts a new
    // strip). Returns the index to pass as `lastIndex` next time, or −1 for a negative
    // intensity.
    int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, int lastIndex);

    // Builds the whole mesh from the ring.
    void rebuildMesh();

    // A manager object for a scene that has none and no template to make one from.
    static Vexa_Skidmarks& createManager();

    void onCreate() override;
    void onStart() override;
    // The mesh waits for the frame's updates, so it is written at most once a frame: only the
    // quads that changed, or all of them when the ring changed in a way it cannot follow.
    void onLateUpdate() override;

private:
    struct MeshScratch {
        std::vector<engine::Vector3> vertices, normals;
        std::vector<engine::Vector4> tangents;
        std::vector<engine::Color> colors;
        std::vector<engine::Vector2> uvs;
        std::vector<int> triangles;
    };
    static constexpr int noFollower = -1;
    static constexpr int severalFollowers = -2;

    markSection& slot(int index) { return skidmarks[static_cast<std::size_t>(index % maxMarks)]; }
    const markSection& slot(int index) const {
        return skidmarks[static_cast<std::size_t>(index % maxMarks)];
    }
    int slotOf(int index) const { return index % maxMarks; }
    // Section `c` forms a quad with the previous section of its strip (one that is not yet the
    // oldest section of the ring).
    bool formsSegment(const markSection& c) const {
        return c.lastIndex != -1 && c.lastIndex > numMarks - maxMarks;
    }
    // Slot `slotIndex`'s quad into the scratch arrays as their quad number `at`.
    void writeQuad(int slotIndex, std::size_t at);
    // The quads of slots first … first + count − 1 into the scratch arrays.
    void fillQuads(int first, int count);
    void changed(int slotIndex);
    bool writeChangedQuads();
    // The section index slot `slotIndex` holds (the newest that maps to it).
    int sectionInSlot(int slotIndex) const;
    // Moves the fade clock to now and rewrites the quads whose fade it changed.
    bool refreshFading();
    bool writeSlots(int first, int count);

    MeshScratch scratch_;
    // Per ring slot: the index of the section that continues this slot's section, noFollower
    // or severalFollowers (a strip continued twice, which only a full rebuild follows).
    std::vector<int> followers_;
    std::vector<int> changedSlots_;  // slots whose quad changed since the mesh was written
    bool rebuildNeeded_ = true;
    int meshSlots_ = 0;  // slots the mesh holds quads for
    int fadeClock_ = 0;  // numMarks when ages were last counted
};

}  // namespace game
