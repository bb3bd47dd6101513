#pragma once

#include <cstdint>

// The geometry of a diagram, in twips.
namespace diagram::layout {

constexpr std::int32_t FirstTop = 700;
constexpr std::int32_t FirstLeft = 0;
constexpr std::int32_t BottomMargin = 500;
constexpr std::int32_t ColumnPitch = 1950;
constexpr std::int32_t FanStep = 40;
constexpr std::int32_t FanShift = 300;
constexpr std::int32_t CentralGrowthPerRelation = 40;
constexpr std::int32_t RelatedListGrowth = 200;
constexpr std::int32_t CentralListGrowth = 300;
constexpr std::int32_t MaxRelations = 150;
constexpr int LinePoolSize = 302;

// The designed client areas of the container, of the table windows, and of their lists.
constexpr std::int32_t ContainerClientWidth = 15420;
constexpr std::int32_t ContainerClientHeight = 10800;
constexpr std::int32_t TableClientWidth = 1725;
constexpr std::int32_t TableListWidth = 1695;
constexpr std::int32_t RelatedClientHeight = 870;
constexpr std::int32_t RelatedListHeight = 840;
constexpr std::int32_t CentralClientHeight = 1275;
constexpr std::int32_t CentralListHeight = 1230;

/// Vertical distance between related windows of a column: closer as the relations grow.
constexpr std::int32_t rowStepFor(std::int32_t relationCount)
{
    struct Band
    {
        std::int32_t upTo;
        std::int32_t step;
    };
    constexpr Band bands[] = {{10, 2000}, {20, 1800}, {30, 1600}, {40, 1400},
                              {50, 1100}, {60, 1000}, {70, 900},  {80, 600}};
    for (const Band &band : bands) {
        if (relationCount <= band.upTo)
            return band.step;
    }
    return 400;
}

} // namespace diagram::layout
