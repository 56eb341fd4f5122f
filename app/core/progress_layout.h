// The progress dialog's records and bar geometry at design size. Kept apart
// from the dialog so the skin generator draws the dialog's pictures from the
// very records the dialog lays out.
#pragma once

#include "app/core/skin_item.h"
#include "platform/core/types.h"

constexpr int PROGRESS_ITEM_COUNT = 107;
// Record ids.
constexpr int PROGRESS_ITEM_CLOSE = 89;
constexpr int PROGRESS_ITEM_CANCEL = 93;
constexpr int PROGRESS_ITEM_NOTICE = 187;
constexpr int PROGRESS_ITEM_TITLE = 188;
constexpr int PROGRESS_ITEM_CANCEL_LABEL = 193;
// The bar grows from (29, 153) to the right, 8 pixels high.
constexpr POINT PROGRESS_BAR_ORIGIN{29, 153};
constexpr int PROGRESS_BAR_HEIGHT = 8;

// Fills records 0..4 of the dialog's array of `count` records (the others
// keep their constructed values). Does nothing when count is below 5.
void FillProgressItems(SkinItem* items, int count);
