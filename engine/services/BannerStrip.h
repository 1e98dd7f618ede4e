#pragma once
// A banner ad: a strip at the top (or bottom) centre in its background colour, above the game's
// canvases and below a full-screen ad. Its objects survive scene loads; they are built when the
// banner is created and stay inactive until it is shown.
//
// Object names: "AdBanner" (the canvas root), "AdBannerStrip", "AdBannerText".
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"
#include "engine/services/MediationService.h"

namespace engine {

class Image;
class Runtime;

class BannerStrip {
public:
    static constexpr int sortOrder = 29000;  // below the full-screen ad
    static constexpr Vector2 size{640, 64};  // canvas units

    BannerStrip(Runtime& runtime, BannerPosition position);
    ~BannerStrip();
    BannerStrip(const BannerStrip&) = delete;
    BannerStrip& operator=(const BannerStrip&) = delete;

    void setBackgroundColor(Color color);
    void setVisible(bool visible);
    bool visible() const;

private:
    void build();

    Runtime* runtime_;
    BannerPosition position_;
    Color background_ = Color::black();
    Ref<SceneObject> root_;
    Ref<Image> strip_;
};

}  // namespace engine
