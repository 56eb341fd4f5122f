#include "app/trigger/trigger_tables.h"

#include <cstddef>

#include "app/core/language.h"
#include "platform/skin.h"

namespace {

using platform::TruncToInt;

// The fixed records of the trigger screen. Each text label lies inside its
// button (same left and right, 6 pixels lower, 10 for Track) and comes after
// it, so a click on the text acts as the button.
constexpr MainFixedItem kTriggerFixed[TRIGGER_FIXED_COUNT] = {
    FixedButton(TRIGGER_ITEM_CLOSE, {1218, 12, 1238, 37}),
    FixedButton(TRIGGER_ITEM_SELECT_ALL, {109, 415, 227, 446}),
    FixedButton(TRIGGER_ITEM_SET, {241, 415, 360, 446}),
    FixedButton(TRIGGER_ITEM_READ, {501, 415, 618, 446}),
    FixedButton(TRIGGER_ITEM_WRITE, {635, 415, 753, 446}),
    FixedButton(TRIGGER_ITEM_OK, {893, 415, 1012, 446}),
    FixedButton(TRIGGER_ITEM_CANCEL, {1027, 415, 1144, 446}),
    FixedButton(TRIGGER_ITEM_TRACK, {50, 96, 230, 129}),
    FixedLabel(TRIGGER_LABEL_TITLE, {510, 13, 740, 45}, u"래피드트리거 설정", u"动态快速触发设置",
     u"Dynamic Rapid Trigger Setting", 17),
    FixedLabel(TRIGGER_LABEL_SELECT_ALL, {109, 421, 227, 446}, u"전체선택", u"全选", u"Select All"),
    FixedLabel(TRIGGER_LABEL_SET, {241, 421, 360, 446}, u"트리거 설정", u"设置", u"Set"),
    FixedLabel(TRIGGER_LABEL_READ, {501, 421, 618, 446}, u"불러오기", u"从键盘读取", u"Read"),
    FixedLabel(TRIGGER_LABEL_WRITE, {635, 421, 753, 446}, u"저장하기", u"写入到键盘", u"Update"),
    FixedLabel(TRIGGER_LABEL_OK, {893, 421, 1012, 446}, u"확인", u"确定", u"OK"),
    FixedLabel(TRIGGER_LABEL_CANCEL, {1027, 421, 1144, 446}, u"취소", u"取消", u"Cancel"),
    FixedLabel(TRIGGER_LABEL_TRACK, {50, 106, 230, 129}, u"실시간 확인", u"实时跟踪按键行程", u"Real-time to Track"),
    // The ranges run wider than their rectangle in every language; the
    // space around it is free, so they are not cut off.
    FixedLabel(TRIGGER_LABEL_RANGES, {260, 70, 660, 93},
     u"입력지점 범위:0.8-2.8mm/해제지점 범위:1.0-3.0mm/민감도 범위:0.3-0.7mm",
     u"上限:0.8-2.8mm/下限:1.0-3.0mm/阀值:0.3-0.7mm",
     u"Upper Limit:0.8-2.8mm/Lower Limit:1.0-3.0mm/Threshold:0.3-0.7mm", 13, DT_CENTER | DT_NOCLIP),
};

// Key rectangles of the trigger screen, index = key index − 1. Gaps, shared
// edges and keys a pixel off their row follow the pictures and are kept as
// they are.
constexpr RECT kTriggerKeys82[82] = {
    {82, 111, 125, 156},  // 1
    {146, 111, 189, 156},  // 2
    {190, 111, 233, 156},  // 3
    {234, 111, 277, 156},  // 4
    {278, 111, 322, 156},  // 5
    {342, 111, 385, 156},  // 6
    {386, 111, 429, 156},  // 7
    {430, 111, 473, 156},  // 8
    {474, 111, 518, 156},  // 9
    {538, 111, 581, 156},  // 10
    {582, 111, 625, 156},  // 11
    {626, 111, 669, 156},  // 12
    {670, 111, 714, 156},  // 13
    {734, 111, 778, 156},  // 14
    {82, 169, 124, 212},  // 15
    {125, 169, 168, 212},  // 16
    {169, 169, 212, 212},  // 17
    {213, 169, 256, 212},  // 18
    {257, 169, 300, 212},  // 19
    {301, 169, 343, 212},  // 20
    {344, 169, 386, 212},  // 21
    {387, 169, 429, 212},  // 22
    {430, 169, 472, 212},  // 23
    {473, 169, 516, 212},  // 24
    {517, 169, 560, 212},  // 25
    {561, 169, 603, 212},  // 26
    {604, 169, 646, 212},  // 27
    {647, 169, 733, 212},  // 28
    {734, 169, 777, 212},  // 29
    {82, 214, 148, 256},  // 30
    {149, 214, 192, 256},  // 31
    {193, 214, 236, 256},  // 32
    {237, 214, 279, 256},  // 33
    {280, 214, 322, 256},  // 34
    {323, 214, 365, 256},  // 35
    {366, 214, 408, 256},  // 36
    {409, 214, 451, 256},  // 37
    {452, 214, 495, 256},  // 38
    {496, 214, 539, 256},  // 39
    {540, 214, 583, 256},  // 40
    {584, 214, 627, 256},  // 41
    {628, 214, 670, 256},  // 42
    {671, 214, 733, 256},  // 43
    {734, 214, 777, 256},  // 44
    {82, 258, 164, 300},  // 45
    {165, 258, 207, 300},  // 46
    {208, 258, 250, 300},  // 47
    {251, 258, 294, 300},  // 48
    {295, 258, 338, 300},  // 49
    {339, 258, 382, 300},  // 50
    {383, 258, 426, 300},  // 51
    {427, 258, 469, 300},  // 52
    {470, 258, 512, 300},  // 53
    {513, 258, 555, 300},  // 54
    {556, 258, 598, 300},  // 55
    {599, 258, 641, 300},  // 56
    {642, 258, 733, 300},  // 57
    {734, 258, 777, 300},  // 58
    {82, 302, 184, 345},  // 59
    {185, 302, 228, 345},  // 60
    {229, 302, 272, 345},  // 61
    {273, 302, 316, 345},  // 62
    {317, 302, 360, 345},  // 63
    {361, 302, 403, 345},  // 64
    {404, 302, 446, 345},  // 65
    {447, 302, 489, 345},  // 66
    {490, 302, 532, 345},  // 67
    {533, 302, 576, 345},  // 68
    {577, 302, 620, 345},  // 69
    {621, 302, 690, 345},  // 70
    {691, 302, 734, 345},  // 71
    {735, 302, 778, 345},  // 72
    {82, 347, 138, 390},  // 73
    {139, 347, 194, 390},  // 74
    {195, 347, 250, 390},  // 75
    {251, 347, 516, 390},  // 76
    {517, 347, 560, 390},  // 77
    {561, 347, 604, 390},  // 78
    {605, 347, 647, 390},  // 79
    {648, 347, 690, 390},  // 80
    {691, 347, 733, 390},  // 81
    {734, 347, 777, 390},  // 82
};

constexpr RECT kTriggerKeys108[108] = {
    {273, 110, 314, 150},  // 1
    {355, 110, 395, 150},  // 2
    {395, 110, 435, 150},  // 3
    {435, 110, 475, 150},  // 4
    {475, 110, 515, 150},  // 5
    {536, 110, 576, 150},  // 6
    {576, 110, 616, 150},  // 7
    {616, 110, 656, 150},  // 8
    {656, 110, 696, 150},  // 9
    {717, 110, 758, 150},  // 10
    {758, 110, 799, 150},  // 11
    {799, 110, 839, 150},  // 12
    {839, 110, 879, 150},  // 13
    {273, 161, 313, 201},  // 14
    {313, 161, 354, 201},  // 15
    {354, 161, 395, 201},  // 16
    {395, 161, 435, 201},  // 17
    {435, 161, 475, 201},  // 18
    {475, 161, 515, 201},  // 19
    {515, 161, 556, 201},  // 20
    {556, 161, 597, 201},  // 21
    {597, 161, 637, 201},  // 22
    {637, 161, 677, 201},  // 23
    {677, 161, 717, 201},  // 24
    {717, 161, 758, 201},  // 25
    {758, 161, 799, 201},  // 26
    {799, 161, 889, 201},  // 27
    {273, 201, 335, 241},  // 28
    {335, 201, 375, 241},  // 29
    {375, 201, 415, 241},  // 30
    {415, 201, 455, 241},  // 31
    {455, 201, 495, 241},  // 32
    {495, 201, 536, 241},  // 33
    {536, 201, 577, 241},  // 34
    {577, 201, 617, 241},  // 35
    {617, 201, 657, 241},  // 36
    {657, 201, 697, 241},  // 37
    {697, 201, 738, 241},  // 38
    {738, 201, 779, 241},  // 39
    {779, 201, 819, 241},  // 40
    {819, 201, 879, 241},  // 41
    {273, 241, 345, 281},  // 42
    {345, 241, 385, 281},  // 43
    {385, 241, 425, 281},  // 44
    {425, 241, 465, 281},  // 45
    {465, 241, 506, 281},  // 46
    {506, 241, 547, 281},  // 47
    {547, 241, 587, 281},  // 48
    {587, 241, 627, 281},  // 49
    {627, 241, 667, 281},  // 50
    {667, 241, 707, 281},  // 51
    {707, 241, 748, 281},  // 52
    {748, 241, 789, 281},  // 53
    {789, 241, 884, 281},  // 54
    {273, 281, 365, 321},  // 55
    {365, 281, 405, 321},  // 56
    {405, 281, 445, 321},  // 57
    {445, 281, 485, 321},  // 58
    {485, 281, 526, 321},  // 59
    {526, 281, 567, 321},  // 60
    {567, 281, 607, 321},  // 61
    {607, 281, 647, 321},  // 62
    {647, 281, 687, 321},  // 63
    {687, 281, 728, 321},  // 64
    {728, 281, 769, 321},  // 65
    {769, 281, 880, 321},  // 66
    {273, 321, 324, 363},  // 67
    {324, 321, 375, 363},  // 68
    {375, 321, 425, 363},  // 69
    {425, 321, 677, 363},  // 70
    {677, 321, 727, 363},  // 71
    {727, 321, 778, 363},  // 72
    {778, 321, 829, 363},  // 73
    {829, 321, 880, 363},  // 74
    {889, 110, 930, 150},  // 75
    {930, 110, 971, 150},  // 76
    {971, 110, 1012, 150},  // 77
    {889, 161, 930, 201},  // 78
    {930, 161, 971, 201},  // 79
    {971, 161, 1012, 201},  // 80
    {889, 201, 930, 241},  // 81
    {930, 201, 971, 241},  // 82
    {971, 201, 1012, 241},  // 83
    {930, 281, 971, 322},  // 84
    {889, 322, 930, 363},  // 85
    {930, 322, 971, 363},  // 86
    {971, 322, 1012, 363},  // 87
    {1021, 110, 1062, 150},  // 88
    {1062, 110, 1103, 150},  // 89
    {1103, 110, 1143, 150},  // 90
    {1143, 110, 1183, 150},  // 91
    {1021, 161, 1062, 201},  // 92
    {1062, 161, 1103, 201},  // 93
    {1103, 161, 1143, 201},  // 94
    {1143, 161, 1183, 201},  // 95
    {1021, 201, 1062, 241},  // 96
    {1062, 201, 1103, 241},  // 97
    {1103, 201, 1143, 241},  // 98
    {1143, 201, 1183, 281},  // 99
    {1021, 241, 1062, 281},  // 100
    {1062, 241, 1103, 281},  // 101
    {1103, 241, 1143, 281},  // 102
    {1021, 281, 1062, 322},  // 103
    {1062, 281, 1103, 322},  // 104
    {1103, 281, 1143, 322},  // 105
    {1021, 322, 1103, 363},  // 106
    {1103, 322, 1143, 363},  // 107
    {1143, 281, 1183, 363},  // 108
};

constexpr RECT kTriggerKeys87[87] = {
    {359, 110, 400, 150},  // 1
    {441, 110, 481, 150},  // 2
    {481, 110, 521, 150},  // 3
    {521, 110, 561, 150},  // 4
    {561, 110, 602, 150},  // 5
    {621, 110, 662, 150},  // 6
    {662, 110, 703, 150},  // 7
    {703, 110, 743, 150},  // 8
    {743, 110, 783, 150},  // 9
    {802, 110, 843, 150},  // 10
    {843, 110, 884, 150},  // 11
    {884, 110, 925, 150},  // 12
    {925, 110, 966, 150},  // 13
    {359, 161, 400, 201},  // 14
    {400, 161, 441, 201},  // 15
    {441, 161, 481, 201},  // 16
    {481, 161, 521, 201},  // 17
    {521, 161, 561, 201},  // 18
    {561, 161, 601, 201},  // 19
    {601, 161, 641, 201},  // 20
    {641, 161, 682, 201},  // 21
    {682, 161, 723, 201},  // 22
    {723, 161, 763, 201},  // 23
    {763, 161, 803, 201},  // 24
    {803, 161, 843, 201},  // 25
    {843, 161, 884, 201},  // 26
    {884, 161, 974, 201},  // 27
    {359, 201, 420, 241},  // 28
    {420, 201, 460, 241},  // 29
    {460, 201, 500, 241},  // 30
    {500, 201, 540, 241},  // 31
    {540, 201, 581, 241},  // 32
    {581, 201, 621, 241},  // 33
    {621, 201, 662, 241},  // 34
    {662, 201, 703, 241},  // 35
    {703, 201, 743, 241},  // 36
    {743, 201, 783, 241},  // 37
    {783, 201, 823, 241},  // 38
    {823, 201, 863, 241},  // 39
    {863, 201, 904, 241},  // 40
    {904, 201, 964, 241},  // 41
    {359, 241, 431, 282},  // 42
    {431, 241, 471, 282},  // 43
    {471, 241, 511, 282},  // 44
    {511, 241, 551, 282},  // 45
    {551, 241, 591, 282},  // 46
    {591, 241, 631, 282},  // 47
    {631, 241, 672, 282},  // 48
    {672, 241, 713, 282},  // 49
    {713, 241, 753, 282},  // 50
    {753, 241, 793, 282},  // 51
    {793, 241, 833, 282},  // 52
    {833, 241, 874, 282},  // 53
    {874, 241, 969, 282},  // 54
    {359, 282, 451, 323},  // 55
    {451, 282, 491, 323},  // 56
    {491, 282, 531, 323},  // 57
    {531, 282, 571, 323},  // 58
    {571, 282, 611, 323},  // 59
    {611, 282, 652, 323},  // 60
    {652, 282, 693, 323},  // 61
    {693, 282, 733, 323},  // 62
    {733, 282, 773, 323},  // 63
    {773, 282, 813, 323},  // 64
    {813, 282, 853, 323},  // 65
    {853, 282, 965, 323},  // 66
    {359, 323, 410, 363},  // 67
    {410, 323, 461, 363},  // 68
    {461, 323, 511, 363},  // 69
    {511, 323, 763, 363},  // 70
    {763, 323, 813, 363},  // 71
    {813, 323, 863, 363},  // 72
    {863, 323, 915, 363},  // 73
    {915, 323, 967, 363},  // 74
    {974, 110, 1015, 150},  // 75
    {1015, 110, 1056, 150},  // 76
    {1056, 110, 1097, 150},  // 77
    {974, 161, 1015, 201},  // 78
    {1015, 161, 1056, 201},  // 79
    {1056, 161, 1097, 201},  // 80
    {974, 201, 1015, 241},  // 81
    {1015, 201, 1056, 241},  // 82
    {1056, 201, 1097, 241},  // 83
    {1017, 282, 1058, 322},  // 84
    {974, 322, 1015, 362},  // 85
    {1015, 322, 1056, 362},  // 86
    {1056, 322, 1097, 362},  // 87
};

constexpr RECT kTriggerKeys68[68] = {
    {405, 135, 446, 175},  // 1
    {446, 135, 486, 175},  // 2
    {486, 135, 526, 175},  // 3
    {526, 135, 567, 175},  // 4
    {567, 135, 607, 175},  // 5
    {607, 135, 648, 175},  // 6
    {648, 135, 689, 175},  // 7
    {689, 135, 729, 175},  // 8
    {729, 135, 769, 175},  // 9
    {769, 135, 809, 175},  // 10
    {809, 135, 850, 175},  // 11
    {850, 135, 891, 175},  // 12
    {891, 135, 931, 175},  // 13
    {931, 135, 1009, 175},  // 14
    {1009, 135, 1050, 175},  // 15
    {405, 175, 466, 216},  // 16
    {466, 175, 507, 216},  // 17
    {507, 175, 547, 216},  // 18
    {547, 175, 587, 216},  // 19
    {587, 175, 628, 216},  // 20
    {628, 175, 669, 216},  // 21
    {669, 175, 709, 216},  // 22
    {709, 175, 749, 216},  // 23
    {749, 175, 790, 216},  // 24
    {790, 175, 831, 216},  // 25
    {831, 175, 871, 216},  // 26
    {871, 175, 911, 216},  // 27
    {911, 175, 951, 216},  // 28
    {951, 175, 1009, 216},  // 29
    {1009, 175, 1050, 216},  // 30
    {405, 216, 476, 256},  // 31
    {476, 216, 516, 256},  // 32
    {516, 216, 557, 256},  // 33
    {557, 216, 598, 256},  // 34
    {598, 216, 639, 256},  // 35
    {639, 216, 679, 256},  // 36
    {679, 216, 719, 256},  // 37
    {719, 216, 760, 256},  // 38
    {760, 216, 801, 256},  // 39
    {801, 216, 841, 256},  // 40
    {841, 216, 881, 256},  // 41
    {881, 216, 921, 256},  // 42
    {921, 216, 1009, 256},  // 43
    {1009, 216, 1050, 256},  // 44
    {405, 256, 496, 296},  // 45
    {496, 256, 537, 296},  // 46
    {537, 256, 578, 296},  // 47
    {578, 256, 619, 296},  // 48
    {619, 256, 659, 296},  // 49
    {659, 256, 699, 296},  // 50
    {699, 256, 739, 296},  // 51
    {739, 256, 780, 296},  // 52
    {780, 256, 820, 296},  // 53
    {820, 256, 860, 296},  // 54
    {860, 256, 900, 296},  // 55
    {900, 256, 969, 296},  // 56
    {969, 256, 1009, 296},  // 57
    {1009, 256, 1050, 296},  // 58
    {405, 296, 456, 336},  // 59
    {456, 296, 507, 336},  // 60
    {507, 296, 558, 336},  // 61
    {558, 296, 810, 336},  // 62
    {810, 296, 850, 336},  // 63
    {850, 296, 890, 336},  // 64
    {890, 296, 929, 336},  // 65
    {929, 296, 969, 336},  // 66
    {969, 296, 1009, 336},  // 67
    {1009, 296, 1049, 336},  // 68
};

constexpr RECT kTriggerKeys99[99] = {
    {344, 109, 384, 149},  // 1
    {390, 109, 430, 149},  // 2
    {430, 109, 471, 149},  // 3
    {471, 109, 512, 149},  // 4
    {512, 109, 553, 149},  // 5
    {561, 109, 601, 149},  // 6
    {601, 109, 641, 149},  // 7
    {641, 109, 681, 149},  // 8
    {681, 109, 722, 149},  // 9
    {731, 109, 772, 149},  // 10
    {772, 109, 812, 149},  // 11
    {812, 109, 852, 149},  // 12
    {852, 109, 893, 149},  // 13
    {901, 109, 942, 149},  // 14
    {950, 109, 990, 149},  // 15
    {990, 109, 1030, 149},  // 16
    {1030, 109, 1070, 149},  // 17
    {1070, 109, 1110, 149},  // 18
    {344, 160, 384, 200},  // 19
    {384, 160, 424, 200},  // 20
    {424, 160, 464, 200},  // 21
    {464, 160, 504, 200},  // 22
    {504, 160, 545, 200},  // 23
    {545, 160, 586, 200},  // 24
    {586, 160, 626, 200},  // 25
    {626, 160, 666, 200},  // 26
    {666, 160, 706, 200},  // 27
    {706, 160, 747, 200},  // 28
    {747, 160, 788, 200},  // 29
    {788, 160, 828, 200},  // 30
    {828, 160, 868, 200},  // 31
    {868, 160, 949, 200},  // 32
    {951, 160, 991, 200},  // 33
    {991, 160, 1031, 200},  // 34
    {1031, 160, 1071, 200},  // 35
    {1071, 160, 1111, 200},  // 36
    {344, 200, 404, 240},  // 37
    {404, 200, 444, 240},  // 38
    {444, 200, 485, 240},  // 39
    {485, 200, 525, 240},  // 40
    {525, 200, 565, 240},  // 41
    {565, 200, 606, 240},  // 42
    {606, 200, 647, 240},  // 43
    {647, 200, 687, 240},  // 44
    {687, 200, 727, 240},  // 45
    {727, 200, 767, 240},  // 46
    {767, 200, 807, 240},  // 47
    {807, 200, 848, 240},  // 48
    {848, 200, 889, 240},  // 49
    {889, 200, 949, 240},  // 50
    {951, 200, 991, 240},  // 51
    {991, 200, 1031, 240},  // 52
    {1031, 200, 1071, 240},  // 53
    {1071, 200, 1111, 280},  // 54
    {344, 240, 414, 280},  // 55
    {414, 240, 455, 280},  // 56
    {455, 240, 495, 280},  // 57
    {495, 240, 536, 280},  // 58
    {536, 240, 577, 280},  // 59
    {577, 240, 617, 280},  // 60
    {617, 240, 657, 280},  // 61
    {657, 240, 697, 280},  // 62
    {697, 240, 738, 280},  // 63
    {738, 240, 779, 280},  // 64
    {779, 240, 819, 280},  // 65
    {819, 240, 859, 280},  // 66
    {859, 240, 949, 280},  // 67
    {951, 240, 991, 280},  // 68
    {991, 240, 1031, 280},  // 69
    {1031, 240, 1071, 280},  // 70
    {344, 280, 434, 320},  // 71
    {434, 280, 475, 320},  // 72
    {475, 280, 515, 320},  // 73
    {515, 280, 556, 320},  // 74
    {556, 280, 597, 320},  // 75
    {597, 280, 637, 320},  // 76
    {637, 280, 677, 320},  // 77
    {677, 280, 717, 320},  // 78
    {717, 280, 758, 320},  // 79
    {758, 280, 798, 320},  // 80
    {798, 280, 838, 320},  // 81
    {838, 280, 909, 320},  // 82
    {909, 282, 949, 322},  // 83
    {950, 280, 990, 320},  // 84
    {990, 280, 1030, 320},  // 85
    {1030, 280, 1070, 320},  // 86
    {344, 320, 394, 360},  // 87
    {394, 320, 445, 360},  // 88
    {445, 320, 495, 360},  // 89
    {495, 320, 747, 360},  // 90
    {747, 320, 787, 360},  // 91
    {787, 320, 827, 360},  // 92
    {827, 320, 867, 360},  // 93
    {869, 322, 909, 362},  // 94
    {909, 322, 949, 362},  // 95
    {949, 322, 990, 362},  // 96
    {991, 320, 1031, 362},  // 97
    {1031, 320, 1071, 362},  // 98
    {1071, 280, 1111, 362},  // 99
};


// Every key rectangle is set and none is empty.
template <std::size_t N>
constexpr bool AllKeysPlaced(const RECT (&rects)[N]) {
  for (const RECT& r : rects) {
    if (r.right <= r.left || r.bottom <= r.top) return false;
  }
  return true;
}
static_assert(AllKeysPlaced(kTriggerKeys82) && AllKeysPlaced(kTriggerKeys108) && AllKeysPlaced(kTriggerKeys87) &&
              AllKeysPlaced(kTriggerKeys68) && AllKeysPlaced(kTriggerKeys99));
static_assert(std::size(kTriggerKeys82) == KeyCountOfFamily(LayoutFamily::Keys82));
static_assert(std::size(kTriggerKeys108) == KeyCountOfFamily(LayoutFamily::Keys108));
static_assert(std::size(kTriggerKeys87) == KeyCountOfFamily(LayoutFamily::Keys87));
static_assert(std::size(kTriggerKeys68) == KeyCountOfFamily(LayoutFamily::Keys68));
static_assert(std::size(kTriggerKeys99) == KeyCountOfFamily(LayoutFamily::Keys99));

// The editor's records in array order; the two second lines are Korean only.
constexpr UINT kRight = DT_RIGHT;
constexpr MainFixedItem kTriggerSetItems[TRIGGER_SET_ITEM_COUNT] = {
    FixedButton(TRIGGER_SET_CLOSE, {362, 8, 377, 23}),
    FixedButton(TRIGGER_SET_OK, {64, 189, 173, 216}),
    FixedButton(TRIGGER_SET_CANCEL, {216, 189, 324, 216}),
    FixedLabel(TRIGGER_SET_LABEL_TITLE, {65, 15, 295, 45}, u"트리거 설정", u"动态快速触发设置",
     u"Dynamic Rapid Trigger Setting", 17),
    FixedLabel(TRIGGER_SET_LABEL_OK, {64, 194, 173, 216}, u"확인", u"确定", u"OK"),
    FixedLabel(TRIGGER_SET_LABEL_CANCEL, {216, 194, 324, 216}, u"취소", u"取消", u"Cancel"),
    FixedLabel(TRIGGER_SET_LABEL_UPPER, {198, 74, 290, 86}, u"트리거 범위:", u"上限:", u"UpperLimit:", 11, kRight),
    FixedLabel(TRIGGER_SET_LABEL_UPPER_2, {198, 86, 290, 98}, u"(입력지점)", u"", u"", 11, kRight),
    FixedLabel(TRIGGER_SET_LABEL_LOWER, {198, 109, 290, 121}, u"트리거 범위:", u"下限:", u"LowerLimit:", 11, kRight),
    FixedLabel(TRIGGER_SET_LABEL_LOWER_2, {198, 121, 290, 133}, u"(해제지점)", u"", u"", 11, kRight),
    FixedLabel(TRIGGER_SET_LABEL_THRESHOLD, {198, 142, 290, 162}, u"트리거 민감도:", u"阀值:", u"Threshold:", 11,
     kRight),
    FixedButton(TRIGGER_SET_UPPER_DOWN, {292, 74, 312, 94}),
    FixedButton(TRIGGER_SET_UPPER_UP, {339, 74, 359, 94}),
    FixedButton(TRIGGER_SET_LOWER_DOWN, {292, 107, 312, 129}),
    FixedButton(TRIGGER_SET_LOWER_UP, {339, 107, 359, 129}),
    FixedButton(TRIGGER_SET_THRESHOLD_DOWN, {292, 140, 312, 162}),
    FixedButton(TRIGGER_SET_THRESHOLD_UP, {339, 140, 359, 162}),
};

// Tops of the editor's three edits, before the pixel the edits are moved down by.
constexpr int kEditTops[TRIGGER_SET_EDIT_COUNT] = {86, 118, 143};
constexpr int kEditLeft = 310;
constexpr int kEditWidth = 28;
constexpr int kEditHeight = 14;

// The info panel before scaling; it is moved down and made taller by a pixel.
constexpr POINT kPanelOrigin{59, 152};
constexpr SIZE kPanelSize{170, 64};

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

std::span<const MainFixedItem> TriggerFixedItems() { return kTriggerFixed; }

std::span<const RECT> TriggerKeyRects(LayoutFamily family) {
  switch (family) {
    case LayoutFamily::Keys82: return kTriggerKeys82;
    case LayoutFamily::Keys108: return kTriggerKeys108;
    case LayoutFamily::Keys87: return kTriggerKeys87;
    case LayoutFamily::Keys68: return kTriggerKeys68;
    case LayoutFamily::Keys99: return kTriggerKeys99;
    case LayoutFamily::None: break;
  }
  return {};
}

std::vector<RECT> MovedRects(std::span<const RECT> rects, POINT offset) {
  std::vector<RECT> out(rects.begin(), rects.end());
  for (RECT& r : out) {
    r.left += offset.x;
    r.right += offset.x;
    r.top += offset.y;
    r.bottom += offset.y;
  }
  return out;
}

RECT TriggerInfoPanelRect(double s) {
  const int x = TruncToInt(kPanelOrigin.x * s);
  const int y = TruncToInt(kPanelOrigin.y * s) + 1;
  return {x, y, x + TruncToInt(kPanelSize.cx * s), y + TruncToInt(kPanelSize.cy * s) + 1};
}

std::u16string TravelText(int tenths, std::u16string_view unit) {
  if (!InRange(tenths, TRIGGER_TRAVEL_TEXT_MIN, TRIGGER_TRAVEL_TEXT_MAX)) return {};
  std::u16string text;
  text += static_cast<char16_t>(u'0' + tenths / 10);
  text += u'.';
  text += static_cast<char16_t>(u'0' + tenths % 10);
  text += unit;
  return text;
}

std::u16string ThresholdText(int step, std::u16string_view unit) {
  if (!InRange(step, 0, TRIGGER_THRESHOLD_MAX)) return {};
  // Step t is (t + 3) tenths of a millimetre.
  return u"0." + std::u16string(1, static_cast<char16_t>(u'3' + step)) + std::u16string(unit);
}

namespace {

// The panel's three line heads in front of the values.
struct InfoHeads {
  std::u16string_view upper, lower, threshold;
};

InfoHeads InfoHeadsOf(std::string_view language) {
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese: return {u"上限：", u"下限：", u"阀值："};
    case TextLanguage::English: return {u"Upper Limit: ", u"Lower Limit: ", u"Threhold: "};
    case TextLanguage::Korean: break;
  }
  return {u"트리거 범위(입력지점): ", u"트리거 범위(해제지점): ", u"트리거 민감도: "};
}

}  // namespace

std::u16string TriggerInfoLegend(std::string_view language) {
  const InfoHeads heads = InfoHeadsOf(language);
  std::u16string text;
  for (std::u16string_view head : {heads.upper, heads.lower, heads.threshold}) {
    if (!text.empty()) text += u"\r\n";
    if (head.ends_with(u' ')) head.remove_suffix(1);
    text += head;
  }
  return text;
}

std::u16string TriggerInfoText(std::string_view language, std::u16string_view upper, std::u16string_view lower,
                               std::u16string_view threshold) {
  const InfoHeads heads = InfoHeadsOf(language);
  std::u16string text(heads.upper);
  text += upper;
  text += u"\r\n";
  text += heads.lower;
  text += lower;
  text += u"\r\n";
  text += heads.threshold;
  text += threshold;
  return text;
}

std::vector<std::u16string> TriggerInfoTexts(std::string_view language) {
  std::vector<std::u16string> texts{TriggerInfoLegend(language)};
  // Each travel text on both limit lines, each step on the threshold line.
  for (int v = TRIGGER_TRAVEL_TEXT_MIN; v <= TRIGGER_TRAVEL_TEXT_MAX; ++v) {
    const std::u16string travel = TravelText(v, TRIGGER_INFO_UNIT);
    const int step = (v - TRIGGER_TRAVEL_TEXT_MIN) % (TRIGGER_THRESHOLD_MAX + 1);
    texts.push_back(TriggerInfoText(language, travel, travel, ThresholdText(step, TRIGGER_INFO_UNIT)));
  }
  return texts;
}

KeyTrigger NormalisedLimits(KeyTrigger t) {
  if (!InRange(t.nUpper, TRIGGER_UPPER_MIN, TRIGGER_UPPER_MAX)) t.nUpper = TRIGGER_UPPER_MIN;
  if (!InRange(t.nLower, TRIGGER_LOWER_MIN, TRIGGER_LOWER_MAX)) t.nLower = TRIGGER_LOWER_MAX;
  return t;
}

int ShownThresholdStep(int step) { return InRange(step, 0, TRIGGER_THRESHOLD_MAX) ? step : 0; }

KeyTrigger EditorSeed(KeyTrigger t) {
  t = NormalisedLimits(t);
  t.nThreshold = ShownThresholdStep(t.nThreshold);
  return t;
}

std::vector<MainFixedItem> TriggerSetItems(bool korean) {
  std::vector<MainFixedItem> out;
  for (const MainFixedItem& item : kTriggerSetItems) {
    const bool secondLine = item.id == TRIGGER_SET_LABEL_UPPER_2 || item.id == TRIGGER_SET_LABEL_LOWER_2;
    if (secondLine && !korean) continue;
    out.push_back(item);
  }
  return out;
}

RECT TriggerSetEditDesignRect(TriggerSetEdit edit) {
  const int top = kEditTops[static_cast<int>(edit)] + 1;
  return {kEditLeft, top, kEditLeft + kEditWidth, top + kEditHeight + 1};
}

RECT TriggerSetEditRect(TriggerSetEdit edit, double s) {
  const int x = TruncToInt(kEditLeft * s);
  const int y = TruncToInt(kEditTops[static_cast<int>(edit)] * s) + 1;
  return {x, y, x + TruncToInt(kEditWidth * s), y + TruncToInt(kEditHeight * s) + 1};
}

RECT TriggerSetBarRect(const KeyTrigger& t) {
  const RECT& column = TRIGGER_SET_BAR_COLUMN;
  const int height = column.bottom - column.top;
  const int u = height * t.nUpper / TRIGGER_SET_BAR_TENTHS;
  const int l = height * t.nLower / TRIGGER_SET_BAR_TENTHS;
  return {column.left, column.top + u, column.right, column.top + l};
}
