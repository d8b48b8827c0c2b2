// app_icon OUTPUT_FOLDER NAME: draws the game's icon at the sizes a desktop's icon
// theme asks for, as OUTPUT_FOLDER/<size>x<size>/apps/NAME.png (the hicolor
// theme's layout). A quill over the mere at dusk, on a rounded tile; below 32
// pixels the ripples are left out, which would only blur.

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "ui_images/canvas.h"
#include "ui_images/image_file.h"
#include "ui_images/ui_image_palette.h"

namespace QuillmereTools {
namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
constexpr float kUnits = 32;

void DrawIcon(Canvas& canvas, int size) {
    canvas.SetViewBox(0, 0, static_cast<float>(size), kUnits);
    const Sdf tile = Shape::Box(1, 1, 31, 31, 6);
    const Colour sky = FromArgb(0xFF2B3A5C), dusk = FromArgb(0xFFD98A4E);
    canvas.Draw(tile, [&](Vec p) { return Mix(sky, dusk, std::clamp(p.y / kUnits * 1.3f - 0.1f, 0.0f, 1.0f)); });
    const Colour water = FromArgb(0xFF1E4650);
    canvas.Draw(Shape::Intersect(tile, Shape::Box(0, 21, 32, 32)), water);
    if (size >= 32)
        for (float y : {24.0f, 27.5f})
            canvas.Draw(Shape::Segment({8 + y - 24, y}, {20 - (y - 24), y}, 0.8f), WithAlpha(FromArgb(UiPalette::kParchment), 0.5f));

    // The vane, broad in the middle and narrowing to the tip, leaning to the right.
    const Sdf vane = Shape::Polygon({{10, 24}, {12, 15}, {17, 8}, {25, 3}, {22, 10}, {18, 17}, {12, 23}});
    canvas.DrawOutlined(vane, FromArgb(UiPalette::kParchment), FromArgb(UiPalette::kInk), size >= 32 ? 0.9f : 1.3f);
    canvas.Draw(Shape::Segment({7, 28}, {23, 5}, size >= 32 ? 0.9f : 1.4f), FromArgb(UiPalette::kBark));
}

}  // namespace
}  // namespace QuillmereTools

int main(int argc, char** argv) {
    using namespace QuillmereTools;
    if (argc != 3) {
        std::fprintf(stderr, "usage: app_icon OUTPUT_FOLDER NAME\n");
        return 2;
    }
    try {
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != IMG_INIT_PNG)
            throw std::runtime_error(std::string("IMG_Init: ") + IMG_GetError());
        for (int size : kSizes) {
            const std::filesystem::path folder =
                std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            std::filesystem::create_directories(folder);
            Canvas canvas(size, size);
            DrawIcon(canvas, size);
            SaveImage(canvas, (folder / (std::string(argv[2]) + ".png")).string(), false);
        }
        IMG_Quit();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "app_icon: %s\n", failure.what());
        return 1;
    }
    return 0;
}
