#include "app/main/main_window_tables.h"

#include <array>
#include <cstddef>

#include "app/core/keyboard.h"

namespace {

// Key rectangles, index = key index − 1. The irregular edges (rows that
// meet or overlap by a pixel, keys one pixel off their row) follow the
// skin pictures and are kept as they are.
constexpr RECT kMainKeys82[82] = {
    {229, 172, 274, 219},  // 1 Esc
    {292, 172, 337, 219},  // 2 F1
    {341, 172, 386, 219},  // 3 F2
    {390, 172, 435, 219},  // 4 F3
    {439, 172, 484, 219},  // 5 F4
    {488, 172, 533, 219},  // 6 F5
    {537, 172, 582, 219},  // 7 F6
    {586, 172, 631, 219},  // 8 F7
    {635, 172, 680, 219},  // 9 F8
    {684, 172, 729, 219},  // 10 F9
    {733, 172, 778, 219},  // 11 F10
    {782, 172, 827, 219},  // 12 F11
    {831, 172, 876, 219},  // 13 F12
    {881, 172, 926, 219},  // 14 Del
    {229, 229, 273, 276},  // 15 ~
    {273, 229, 316, 276},  // 16 1
    {316, 229, 360, 276},  // 17 2
    {360, 229, 403, 276},  // 18 3
    {403, 229, 447, 276},  // 19 4
    {447, 229, 490, 276},  // 20 5
    {490, 229, 534, 276},  // 21 6
    {534, 229, 577, 276},  // 22 7
    {577, 229, 621, 276},  // 23 8
    {621, 229, 664, 276},  // 24 9
    {664, 229, 708, 276},  // 25 0
    {708, 229, 751, 276},  // 26 -
    {751, 229, 795, 276},  // 27 +
    {795, 229, 883, 276},  // 28 BackSpace
    {883, 229, 927, 276},  // 29 Home
    {229, 276, 297, 320},  // 30 Tab
    {297, 276, 340, 320},  // 31 Q
    {340, 276, 384, 320},  // 32 W
    {384, 276, 427, 320},  // 33 E
    {427, 276, 471, 320},  // 34 R
    {471, 276, 514, 320},  // 35 T
    {514, 276, 557, 320},  // 36 Y
    {557, 276, 601, 320},  // 37 U
    {601, 276, 644, 320},  // 38 I
    {644, 276, 688, 320},  // 39 O
    {688, 276, 731, 320},  // 40 P
    {731, 276, 774, 320},  // 41 [
    {774, 276, 818, 320},  // 42 ]
    {818, 276, 883, 320},  // 43 \ (backslash)
    {883, 276, 927, 320},  // 44 PgUp
    {229, 320, 313, 364},  // 45 Caps Lock
    {313, 320, 356, 364},  // 46 A
    {356, 320, 400, 364},  // 47 S
    {400, 320, 443, 364},  // 48 D
    {443, 320, 486, 364},  // 49 F
    {486, 320, 530, 364},  // 50 G
    {530, 320, 573, 364},  // 51 H
    {573, 320, 617, 364},  // 52 J
    {617, 320, 660, 364},  // 53 K
    {660, 320, 703, 364},  // 54 L
    {703, 320, 747, 364},  // 55 ;
    {747, 320, 790, 364},  // 56 '
    {790, 320, 882, 364},  // 57 Enter
    {883, 320, 927, 364},  // 58 PgDown
    {229, 364, 333, 408},  // 59 Shift
    {333, 364, 377, 408},  // 60 Z
    {377, 364, 420, 408},  // 61 X
    {420, 364, 463, 408},  // 62 C
    {463, 364, 507, 408},  // 63 V
    {507, 364, 551, 408},  // 64 B
    {551, 364, 594, 408},  // 65 N
    {594, 364, 637, 408},  // 66 M
    {637, 364, 681, 408},  // 67 <
    {681, 364, 725, 408},  // 68 >
    {725, 364, 768, 408},  // 69 ?
    {768, 364, 839, 408},  // 70 Shift
    {839, 364, 883, 408},  // 71 Up
    {883, 364, 927, 408},  // 72 End
    {229, 408, 285, 452},  // 73 Ctrl
    {285, 408, 342, 452},  // 74 Win
    {342, 408, 399, 452},  // 75 Alt
    {399, 408, 665, 452},  // 76 Space
    {665, 408, 708, 452},  // 77 Alt
    {708, 408, 752, 452},  // 78 Fn
    {752, 408, 795, 452},  // 79 Ctrl
    {795, 408, 839, 452},  // 80 Left
    {839, 408, 882, 452},  // 81 Down
    {882, 408, 925, 452},  // 82 Right
};

constexpr RECT kMainKeys108[108] = {
    {95, 179, 142, 227},  // 1 Esc
    {189, 179, 236, 227},  // 2 F1
    {237, 179, 284, 227},  // 3 F2
    {285, 179, 332, 227},  // 4 F3
    {333, 179, 380, 227},  // 5 F4
    {402, 179, 449, 227},  // 6 F5
    {450, 179, 497, 227},  // 7 F6
    {498, 179, 545, 227},  // 8 F7
    {546, 179, 593, 227},  // 9 F8
    {614, 179, 661, 227},  // 10 F9
    {662, 179, 709, 227},  // 11 F10
    {710, 179, 757, 227},  // 12 F11
    {758, 179, 805, 227},  // 13 F12
    {95, 237, 142, 285},  // 14 ~
    {142, 237, 189, 285},  // 15 1
    {189, 237, 237, 285},  // 16 2
    {237, 237, 284, 285},  // 17 3
    {284, 237, 331, 285},  // 18 4
    {331, 237, 378, 285},  // 19 5
    {378, 237, 426, 285},  // 20 6
    {426, 237, 473, 285},  // 21 7
    {473, 237, 520, 285},  // 22 8
    {520, 237, 567, 285},  // 23 9
    {567, 237, 615, 285},  // 24 0
    {615, 237, 662, 285},  // 25 -
    {662, 237, 709, 285},  // 26 +
    {709, 237, 803, 285},  // 27 BackSpace
    {95, 285, 166, 333},  // 28 Tab
    {166, 285, 213, 333},  // 29 Q
    {213, 285, 260, 333},  // 30 W
    {260, 285, 308, 333},  // 31 E
    {308, 285, 355, 333},  // 32 R
    {355, 285, 402, 333},  // 33 T
    {402, 285, 449, 333},  // 34 Y
    {449, 285, 496, 333},  // 35 U
    {496, 285, 543, 333},  // 36 I
    {543, 285, 591, 333},  // 37 O
    {591, 285, 638, 333},  // 38 P
    {638, 285, 685, 333},  // 39 [
    {685, 285, 732, 333},  // 40 ]
    {732, 285, 803, 333},  // 41 \ (backslash)
    {95, 333, 178, 380},  // 42 Caps Lock
    {178, 333, 225, 380},  // 43 A
    {225, 333, 272, 380},  // 44 S
    {272, 333, 320, 380},  // 45 D
    {320, 333, 367, 380},  // 46 F
    {367, 333, 414, 380},  // 47 G
    {414, 333, 461, 380},  // 48 H
    {461, 333, 508, 380},  // 49 J
    {508, 333, 555, 380},  // 50 K
    {555, 333, 603, 380},  // 51 L
    {603, 333, 650, 380},  // 52 ;
    {650, 333, 697, 380},  // 53 '
    {697, 333, 803, 380},  // 54 Enter
    {95, 380, 201, 427},  // 55 Shift
    {201, 380, 248, 427},  // 56 Z
    {248, 380, 295, 427},  // 57 X
    {295, 380, 343, 427},  // 58 C
    {343, 380, 390, 427},  // 59 V
    {390, 380, 437, 427},  // 60 B
    {437, 380, 484, 427},  // 61 N
    {484, 380, 531, 427},  // 62 M
    {531, 380, 579, 427},  // 63 <
    {579, 380, 626, 427},  // 64 >
    {626, 380, 673, 427},  // 65 ?
    {673, 380, 803, 427},  // 66 Shift
    {95, 427, 154, 474},  // 67 Ctrl
    {154, 427, 213, 474},  // 68 Win
    {213, 427, 272, 474},  // 69 Alt
    {272, 427, 567, 474},  // 70 Space
    {567, 427, 626, 474},  // 71 Alt
    {626, 427, 685, 474},  // 72 Fn
    {685, 427, 744, 474},  // 73 LMenu
    {744, 427, 803, 474},  // 74 Ctrl
    {816, 179, 863, 227},  // 75 PrtScreen
    {863, 179, 910, 227},  // 76 ScrollLock
    {910, 179, 957, 227},  // 77 Pause
    {816, 237, 863, 285},  // 78 Insert
    {863, 237, 910, 285},  // 79 Home
    {910, 237, 957, 285},  // 80 PgUp
    {816, 285, 863, 333},  // 81 Delete
    {863, 285, 910, 333},  // 82 End
    {910, 285, 957, 333},  // 83 PgDown
    {863, 380, 910, 427},  // 84 Up
    {816, 427, 863, 474},  // 85 Left
    {863, 427, 910, 474},  // 86 Down
    {910, 427, 957, 474},  // 87 Right
    {969, 179, 1017, 227},  // 88 PlayPause
    {1017, 179, 1065, 227},  // 89 PreviousTrack
    {1065, 179, 1113, 227},  // 90 NextTrack
    {1113, 179, 1161, 227},  // 91 Stop
    {969, 237, 1017, 285},  // 92 NumLock
    {1017, 237, 1065, 285},  // 93 KP/
    {1065, 237, 1113, 285},  // 94 KP*
    {1113, 237, 1161, 285},  // 95 KP-
    {969, 285, 1017, 333},  // 96 KP7
    {1017, 285, 1065, 333},  // 97 KP8
    {1065, 285, 1113, 333},  // 98 KP9
    {1113, 285, 1161, 381},  // 99 KP+
    {969, 333, 1017, 380},  // 100 KP4
    {1017, 333, 1065, 380},  // 101 KP5
    {1065, 333, 1113, 380},  // 102 KP6
    {969, 380, 1017, 427},  // 103 KP1
    {1017, 380, 1065, 427},  // 104 KP2
    {1065, 380, 1113, 427},  // 105 KP3
    {969, 428, 1065, 475},  // 106 KP0
    {1065, 428, 1113, 475},  // 107 KP.
    {1113, 381, 1161, 475},  // 108 KPEnter
};

constexpr RECT kMainKeys87[87] = {
    {196, 179, 243, 227},  // 1 Esc
    {290, 179, 337, 227},  // 2 F1
    {338, 179, 385, 227},  // 3 F2
    {386, 179, 433, 227},  // 4 F3
    {434, 179, 481, 227},  // 5 F4
    {503, 179, 550, 227},  // 6 F5
    {551, 179, 598, 227},  // 7 F6
    {599, 179, 646, 227},  // 8 F7
    {647, 179, 694, 227},  // 9 F8
    {715, 179, 762, 227},  // 10 F9
    {763, 179, 810, 227},  // 11 F10
    {811, 179, 858, 227},  // 12 F11
    {859, 179, 906, 227},  // 13 F12
    {196, 238, 243, 286},  // 14 ~
    {243, 238, 290, 286},  // 15 1
    {290, 238, 338, 286},  // 16 2
    {338, 238, 385, 286},  // 17 3
    {385, 238, 432, 286},  // 18 4
    {432, 238, 479, 286},  // 19 5
    {479, 238, 527, 286},  // 20 6
    {527, 238, 574, 286},  // 21 7
    {574, 238, 621, 286},  // 22 8
    {621, 238, 668, 286},  // 23 9
    {668, 238, 716, 286},  // 24 0
    {716, 238, 763, 286},  // 25 -
    {763, 238, 810, 286},  // 26 +
    {810, 238, 904, 286},  // 27 BackSpace
    {196, 286, 267, 334},  // 28 Tab
    {267, 286, 314, 334},  // 29 Q
    {314, 286, 361, 334},  // 30 W
    {361, 286, 409, 334},  // 31 E
    {409, 286, 456, 334},  // 32 R
    {456, 286, 503, 334},  // 33 T
    {503, 286, 550, 334},  // 34 Y
    {550, 286, 597, 334},  // 35 U
    {597, 286, 644, 334},  // 36 I
    {644, 286, 692, 334},  // 37 O
    {692, 286, 739, 334},  // 38 P
    {739, 286, 786, 334},  // 39 [
    {786, 286, 833, 334},  // 40 ]
    {833, 286, 904, 334},  // 41 \ (backslash)
    {196, 334, 279, 381},  // 42 Caps Lock
    {279, 334, 326, 381},  // 43 A
    {326, 334, 373, 381},  // 44 S
    {373, 334, 421, 381},  // 45 D
    {421, 334, 468, 381},  // 46 F
    {468, 334, 515, 381},  // 47 G
    {515, 334, 562, 381},  // 48 H
    {562, 334, 609, 381},  // 49 J
    {609, 334, 656, 381},  // 50 K
    {656, 334, 704, 381},  // 51 L
    {704, 334, 751, 381},  // 52 ;
    {751, 334, 798, 381},  // 53 '
    {798, 334, 904, 381},  // 54 Enter
    {196, 381, 302, 428},  // 55 Shift
    {302, 381, 349, 428},  // 56 Z
    {349, 381, 396, 428},  // 57 X
    {396, 381, 444, 428},  // 58 C
    {444, 381, 491, 428},  // 59 V
    {491, 381, 538, 428},  // 60 B
    {538, 381, 585, 428},  // 61 N
    {585, 381, 632, 428},  // 62 M
    {632, 381, 680, 428},  // 63 <
    {680, 381, 727, 428},  // 64 >
    {727, 381, 774, 428},  // 65 ?
    {774, 381, 904, 428},  // 66 Shift
    {196, 428, 255, 475},  // 67 Ctrl
    {255, 428, 314, 475},  // 68 Win
    {314, 428, 373, 475},  // 69 Alt
    {373, 428, 668, 475},  // 70 Space
    {668, 428, 727, 475},  // 71 Alt
    {727, 428, 786, 475},  // 72 Fn
    {786, 428, 845, 475},  // 73 LMenu
    {845, 428, 904, 475},  // 74 Ctrl
    {917, 179, 964, 227},  // 75 PrtScreen
    {964, 179, 1011, 227},  // 76 ScrollLock
    {1011, 179, 1058, 227},  // 77 Pause
    {917, 238, 964, 286},  // 78 Insert
    {964, 238, 1011, 286},  // 79 Home
    {1011, 238, 1058, 286},  // 80 PgUp
    {917, 286, 964, 334},  // 81 Delete
    {964, 286, 1011, 334},  // 82 End
    {1011, 286, 1058, 334},  // 83 PgDown
    {964, 381, 1011, 428},  // 84 Up
    {917, 428, 964, 475},  // 85 Left
    {964, 428, 1011, 475},  // 86 Down
    {1011, 428, 1058, 475},  // 87 Right
};

constexpr RECT kMainKeys68[68] = {
    {251, 209, 298, 257},  // 1 Esc
    {298, 209, 345, 257},  // 2 1
    {345, 209, 392, 257},  // 3 2
    {392, 209, 440, 257},  // 4 3
    {440, 209, 487, 257},  // 5 4
    {487, 209, 534, 257},  // 6 5
    {534, 209, 581, 257},  // 7 6
    {581, 209, 628, 257},  // 8 7
    {628, 209, 675, 257},  // 9 8
    {675, 209, 722, 257},  // 10 9
    {722, 209, 770, 257},  // 11 0
    {770, 209, 817, 257},  // 12 -
    {817, 209, 864, 257},  // 13 +
    {864, 209, 956, 257},  // 14 BackSpace
    {956, 209, 1003, 257},  // 15 ~
    {251, 257, 322, 304},  // 16 Tab
    {322, 257, 369, 304},  // 17 Q
    {369, 257, 416, 304},  // 18 W
    {416, 257, 464, 304},  // 19 E
    {464, 257, 511, 304},  // 20 R
    {511, 257, 558, 304},  // 21 T
    {558, 257, 605, 304},  // 22 Y
    {605, 257, 652, 304},  // 23 U
    {652, 257, 699, 304},  // 24 I
    {699, 257, 746, 304},  // 25 O
    {746, 257, 794, 304},  // 26 P
    {794, 257, 841, 304},  // 27 [
    {841, 257, 888, 304},  // 28 ]
    {888, 257, 955, 304},  // 29 \ (backslash)
    {955, 257, 1002, 304},  // 30 PgUp
    {251, 304, 334, 351},  // 31 Caps Lock
    {334, 304, 381, 351},  // 32 A
    {381, 304, 428, 351},  // 33 S
    {428, 304, 476, 351},  // 34 D
    {476, 304, 523, 351},  // 35 F
    {523, 304, 570, 351},  // 36 G
    {570, 304, 617, 351},  // 37 H
    {617, 304, 664, 351},  // 38 J
    {664, 304, 711, 351},  // 39 K
    {711, 304, 759, 351},  // 40 L
    {759, 304, 806, 351},  // 41 ;
    {806, 304, 853, 351},  // 42 '
    {853, 304, 956, 351},  // 43 Enter
    {956, 304, 1003, 351},  // 44 PgDown
    {251, 351, 357, 398},  // 45 Shift
    {357, 351, 404, 398},  // 46 Z
    {404, 351, 451, 398},  // 47 X
    {451, 351, 499, 398},  // 48 C
    {499, 351, 546, 398},  // 49 V
    {546, 351, 593, 398},  // 50 B
    {593, 351, 640, 398},  // 51 N
    {640, 351, 687, 398},  // 52 M
    {687, 351, 735, 398},  // 53 <
    {735, 351, 782, 398},  // 54 >
    {782, 351, 829, 398},  // 55 ?
    {829, 351, 909, 398},  // 56 Shift
    {909, 351, 956, 398},  // 57 Up
    {956, 351, 1003, 398},  // 58 End
    {251, 398, 310, 446},  // 59 Ctrl
    {310, 398, 369, 446},  // 60 Win
    {369, 398, 428, 446},  // 61 Alt
    {428, 398, 724, 446},  // 62 Space
    {724, 398, 770, 446},  // 63 Alt
    {770, 398, 816, 446},  // 64 Fn
    {816, 398, 862, 446},  // 65 Ctrl
    {862, 398, 909, 446},  // 66 Left
    {909, 398, 956, 446},  // 67 Down
    {956, 398, 1003, 446},  // 68 Right
};

constexpr RECT kMainKeys99[99] = {
    {177, 178, 224, 224},  // 1 Esc
    {234, 178, 281, 224},  // 2 F1
    {281, 178, 328, 224},  // 3 F2
    {328, 178, 375, 224},  // 4 F3
    {375, 178, 422, 224},  // 5 F4
    {432, 178, 479, 224},  // 6 F5
    {479, 178, 526, 224},  // 7 F6
    {526, 178, 573, 224},  // 8 F7
    {573, 178, 620, 224},  // 9 F8
    {630, 178, 677, 224},  // 10 F9
    {677, 178, 724, 224},  // 11 F10
    {724, 178, 771, 224},  // 12 F11
    {771, 178, 818, 224},  // 13 F12
    {830, 178, 877, 224},  // 14 Program
    {888, 178, 935, 224},  // 15 PrtScreen
    {935, 178, 982, 224},  // 16 ScrollLock
    {982, 178, 1029, 224},  // 17 Pause
    {1029, 178, 1076, 224},  // 18 Delete
    {177, 238, 224, 284},  // 19 ~
    {224, 238, 271, 284},  // 20 1
    {271, 238, 318, 284},  // 21 2
    {318, 238, 366, 284},  // 22 3
    {366, 238, 413, 284},  // 23 4
    {413, 238, 460, 284},  // 24 5
    {460, 238, 507, 284},  // 25 6
    {507, 238, 554, 284},  // 26 7
    {554, 238, 601, 284},  // 27 8
    {601, 238, 649, 284},  // 28 9
    {649, 238, 696, 284},  // 29 0
    {696, 238, 743, 284},  // 30 -
    {743, 238, 790, 284},  // 31 +
    {790, 238, 886, 284},  // 32 BackSpace
    {888, 238, 935, 284},  // 33 NumLock
    {935, 238, 982, 284},  // 34 KP/
    {982, 238, 1029, 284},  // 35 KP*
    {1029, 238, 1076, 284},  // 36 KP-
    {177, 284, 248, 332},  // 37 Tab
    {248, 284, 295, 332},  // 38 Q
    {295, 284, 343, 332},  // 39 W
    {343, 284, 390, 332},  // 40 E
    {390, 284, 437, 332},  // 41 R
    {437, 284, 484, 332},  // 42 T
    {484, 284, 532, 332},  // 43 Y
    {532, 284, 579, 332},  // 44 U
    {579, 284, 626, 332},  // 45 I
    {626, 284, 673, 332},  // 46 O
    {673, 284, 721, 332},  // 47 P
    {721, 284, 768, 332},  // 48 [
    {768, 284, 815, 332},  // 49 ]
    {815, 284, 886, 332},  // 50 \ (backslash)
    {888, 284, 935, 332},  // 51 KP7
    {935, 284, 982, 332},  // 52 KP8
    {982, 284, 1029, 332},  // 53 KP9
    {1029, 284, 1076, 380},  // 54 KP+
    {177, 332, 260, 379},  // 55 Caps Lock
    {260, 332, 307, 379},  // 56 A
    {307, 332, 354, 379},  // 57 S
    {354, 332, 402, 379},  // 58 D
    {402, 332, 449, 379},  // 59 F
    {449, 332, 496, 379},  // 60 G
    {496, 332, 543, 379},  // 61 H
    {543, 332, 590, 379},  // 62 J
    {590, 332, 637, 379},  // 63 K
    {637, 332, 685, 379},  // 64 L
    {685, 332, 732, 379},  // 65 ;
    {732, 332, 779, 379},  // 66 '
    {779, 332, 886, 379},  // 67 Enter
    {888, 332, 935, 379},  // 68 KP4
    {935, 332, 982, 379},  // 69 KP5
    {982, 332, 1029, 379},  // 70 KP6
    {177, 379, 283, 426},  // 71 Shift
    {283, 379, 330, 426},  // 72 Z
    {330, 379, 377, 426},  // 73 X
    {377, 379, 425, 426},  // 74 C
    {425, 379, 472, 426},  // 75 V
    {472, 379, 519, 426},  // 76 B
    {519, 379, 566, 426},  // 77 N
    {566, 379, 613, 426},  // 78 M
    {613, 379, 661, 426},  // 79 <
    {661, 379, 708, 426},  // 80 >
    {708, 379, 755, 426},  // 81 ?
    {755, 379, 838, 426},  // 82 Shift
    {838, 381, 886, 428},  // 83 Up
    {888, 379, 935, 426},  // 84 KP1
    {935, 379, 982, 426},  // 85 KP2
    {982, 379, 1030, 426},  // 86 KP3
    {177, 426, 236, 474},  // 87 Ctrl
    {236, 426, 295, 474},  // 88 Win
    {295, 426, 354, 474},  // 89 Alt
    {354, 426, 648, 474},  // 90 Space
    {648, 426, 696, 474},  // 91 Alt
    {696, 426, 743, 474},  // 92 Fn
    {743, 426, 791, 474},  // 93 Ctrl
    {791, 428, 838, 476},  // 94 Left
    {838, 428, 886, 476},  // 95 Down
    {886, 428, 933, 476},  // 96 Right
    {935, 426, 982, 474},  // 97 KP0
    {982, 426, 1029, 474},  // 98 KP.
    {1029, 378, 1076, 474},  // 99 KPEnter
};

// The layer captions turn green while their layer is the one shown.
constexpr FixedItem LayerCaption(FixedItem item) {
  item.textSelected = RGB(0, 255, 0);
  return item;
}

// The 82-key family's one layer button switches between the layers: a check
// box for the Fn layer (a screen reader says on each press which layer shows;
// a button's new name is not heard). The wide models have a button a layer,
// a choice of two.
constexpr FixedItem LayerSwitch(RECT r) {
  return WithRole(FixedButton(ITEM_LAYER_TOP, r), platform::AccessibleRole::CheckBox);
}
constexpr FixedItem LayerChoice(int id, RECT r) {
  return WithRole(FixedButton(id, r), platform::AccessibleRole::RadioButton);
}

constexpr FixedItem kButtons82[] = {
    FixedButton(ITEM_HELP, {940, 20, 965, 50}),         FixedButton(ITEM_TO_TRAY, {913, 20, 938, 50}),
    FixedButton(ITEM_EXIT, {967, 20, 992, 50}),         FixedButton(ITEM_SAVE, {40, 92, 130, 128}),
    FixedButton(ITEM_OPEN, {137, 92, 227, 128}),        FixedButton(ITEM_DEFAULT, {235, 92, 325, 128}),
    FixedButton(ITEM_WRITE_KEYS, {333, 92, 423, 128}),  FixedButton(ITEM_WRITE_LIGHT, {428, 92, 518, 128}),
    FixedButton(ITEM_LOAD, {526, 92, 616, 128}),        FixedButton(ITEM_FIRMWARE, {623, 92, 713, 128}),
    FixedButton(ITEM_COUNTER, {721, 92, 811, 128}),     FixedButton(ITEM_TRIGGER, {818, 92, 908, 128}),
    FixedButton(ITEM_LANGUAGE, {919, 92, 1010, 128}),   LayerSwitch({60, 185, 108, 237}),
};

// Without the backlight button, save .. write-keys move one slot right and
// the first slot stays empty.
constexpr FixedItem kButtons82NoLight[] = {
    FixedButton(ITEM_HELP, {940, 20, 965, 50}),         FixedButton(ITEM_TO_TRAY, {913, 20, 938, 50}),
    FixedButton(ITEM_EXIT, {967, 20, 992, 50}),         FixedButton(ITEM_SAVE, {137, 92, 227, 128}),
    FixedButton(ITEM_OPEN, {235, 92, 325, 128}),        FixedButton(ITEM_DEFAULT, {333, 92, 423, 128}),
    FixedButton(ITEM_WRITE_KEYS, {428, 92, 518, 128}),  FixedButton(ITEM_LOAD, {526, 92, 616, 128}),
    FixedButton(ITEM_FIRMWARE, {623, 92, 713, 128}),    FixedButton(ITEM_COUNTER, {721, 92, 811, 128}),
    FixedButton(ITEM_TRIGGER, {818, 92, 908, 128}),     FixedButton(ITEM_LANGUAGE, {919, 92, 1010, 128}),
    LayerSwitch({60, 185, 108, 237}),
};

constexpr FixedItem kButtonsWide[] = {
    FixedButton(ITEM_TO_TRAY, {1150, 8, 1170, 28}),     FixedButton(ITEM_HELP, {1182, 8, 1202, 28}),
    FixedButton(ITEM_EXIT, {1215, 8, 1235, 28}),        FixedButton(ITEM_SAVE, {206, 118, 286, 148}),
    FixedButton(ITEM_OPEN, {316, 118, 396, 148}),       FixedButton(ITEM_DEFAULT, {425, 118, 505, 148}),
    FixedButton(ITEM_WRITE_KEYS, {533, 118, 613, 148}), FixedButton(ITEM_LOAD, {643, 118, 723, 148}),
    FixedButton(ITEM_FIRMWARE, {750, 118, 830, 148}),   FixedButton(ITEM_COUNTER, {858, 118, 938, 148}),
    FixedButton(ITEM_TRIGGER, {968, 118, 1048, 148}),   FixedButton(ITEM_LANGUAGE, {1130, 54, 1205, 78}),
    LayerChoice(ITEM_LAYER_TOP, {1015, 49, 1097, 69}),  LayerChoice(ITEM_LAYER_FN, {1015, 72, 1097, 92}),
};

// Legend of the assignment modes 2..8, one line each.
struct LegendText {
  int id;
  std::u16string_view ko, zh, en;
};
constexpr LegendText kLegend[] = {
    {ITEM_LEGEND_COMBO, u"키 조합", u"组合键", u"Combo"},
    {ITEM_LEGEND_MACRO, u"매크로", u"宏定义键", u"Macro"},
    {ITEM_LEGEND_EMULATE, u"애뮬레이터", u"模拟击键", u"Emulation"},
    {ITEM_LEGEND_MEDIA, u"멀티미디어", u"多媒体键", u"Multimedia"},
    {ITEM_LEGEND_MOUSE, u"마우스", u"鼠标键", u"Mouse"},
    {ITEM_LEGEND_FUNCTION, u"기타", u"操控键", u"Function"},
    {ITEM_LEGEND_POWER, u"전원", u"电源键", u"Power"},
};

// Button captions followed by the legend at (left, top + step·i, right,
// top + 20 + step·i).
template <std::size_t N>
constexpr std::array<FixedItem, N + 7> WithLegend(const FixedItem (&captions)[N], int left,
                                                  int top, int step) {
  std::array<FixedItem, N + 7> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = captions[i];
  for (int i = 0; i < 7; ++i) {
    const LegendText& t = kLegend[i];
    out[N + static_cast<std::size_t>(i)] =
        FixedLabel(t.id, {left, top + step * i, 1200, top + 20 + step * i}, t.ko, t.zh, t.en, 13, DT_LEFT);
  }
  return out;
}

// The language label names the language that the next click selects, in
// that language's own words.
constexpr std::u16string_view kNextKo = u"English", kNextZh = u"한글", kNextEn = u"简体中文";

constexpr FixedItem kCaptions82[] = {
    FixedLabel(ITEM_LABEL_SAVE, {40, 101, 130, 130}, u"저장", u"保存配置", u"Save"),
    FixedLabel(ITEM_LABEL_OPEN, {137, 101, 227, 130}, u"열기", u"打开配置", u"Open"),
    FixedLabel(ITEM_LABEL_DEFAULT, {235, 101, 325, 130}, u"초기화", u"恢复默认", u"Default"),
    FixedLabel(ITEM_LABEL_WRITE_KEYS, {333, 101, 423, 130}, u"설정적용", u"写入按键", u"WriteKeys"),
    FixedLabel(ITEM_LABEL_WRITE_LIGHT, {428, 101, 518, 130}, u"LED설정", u"设置背光", u"LightSet"),
    FixedLabel(ITEM_LABEL_LOAD, {526, 101, 616, 130}, u"불러오기", u"读取配置", u"ReadAll"),
    FixedLabel(ITEM_LABEL_FIRMWARE, {623, 101, 713, 130}, u"펌웨어", u"固件升级", u"Update"),
    FixedLabel(ITEM_LABEL_COUNTER, {721, 101, 811, 130}, u"입력횟수기록", u"读取计数", u"GetCounter"),
    FixedLabel(ITEM_LABEL_DRT, {818, 101, 908, 130}, u"DRT", u"动态点设置", u"DRT"),
    FixedLabel(ITEM_LABEL_LANGUAGE, {919, 101, 1010, 130}, kNextKo, kNextZh, kNextEn),
    LayerCaption(FixedLabel(ITEM_LABEL_LAYER_TOP, {50, 167, 115, 187}, u"기본키 설정", u"顶层", u"TopLayer")),
    LayerCaption(
        FixedLabel(ITEM_LABEL_LAYER_FN, {45, 240, 125, 260}, u"FN조합키 설정", u"Fn组合层", u"FnLayer")),
};

constexpr FixedItem kCaptions82NoLight[] = {
    FixedLabel(ITEM_LABEL_SAVE, {137, 101, 227, 130}, u"저장", u"保存配置", u"Save"),
    FixedLabel(ITEM_LABEL_OPEN, {235, 101, 325, 130}, u"열기", u"打开配置", u"Open"),
    FixedLabel(ITEM_LABEL_DEFAULT, {333, 101, 423, 130}, u"초기화", u"恢复默认", u"Default"),
    FixedLabel(ITEM_LABEL_WRITE_KEYS, {428, 101, 518, 130}, u"설정적용", u"写入按键", u"WriteKeys"),
    FixedLabel(ITEM_LABEL_LOAD, {526, 101, 616, 130}, u"불러오기", u"读取配置", u"ReadAll"),
    FixedLabel(ITEM_LABEL_FIRMWARE, {623, 101, 713, 130}, u"펌웨어", u"固件升级", u"Update"),
    FixedLabel(ITEM_LABEL_COUNTER, {721, 101, 811, 130}, u"입력횟수기록", u"读取计数", u"GetCounter"),
    FixedLabel(ITEM_LABEL_DRT, {818, 101, 908, 130}, u"DRT", u"动态点设置", u"DRT"),
    FixedLabel(ITEM_LABEL_LANGUAGE, {919, 101, 1010, 130}, kNextKo, kNextZh, kNextEn),
    LayerCaption(FixedLabel(ITEM_LABEL_LAYER_TOP, {50, 167, 115, 187}, u"기본키 설정", u"顶层", u"TopLayer")),
    LayerCaption(
        FixedLabel(ITEM_LABEL_LAYER_FN, {45, 240, 125, 260}, u"FN조합키 설정", u"Fn组合层", u"FnLayer")),
};

// Families 2, 3 and 5.
constexpr FixedItem kCaptionsWide[] = {
    FixedLabel(ITEM_LABEL_SAVE, {206, 125, 286, 148}, u"저장", u"保存配置", u"Save"),
    FixedLabel(ITEM_LABEL_OPEN, {315, 125, 395, 148}, u"열기", u"打开配置", u"Open"),
    FixedLabel(ITEM_LABEL_DEFAULT, {425, 125, 505, 148}, u"초기화", u"恢复默认", u"Default"),
    FixedLabel(ITEM_LABEL_WRITE_KEYS, {533, 125, 613, 148}, u"설정적용", u"写入按键", u"WriteKeys"),
    FixedLabel(ITEM_LABEL_LOAD, {643, 125, 723, 148}, u"불러오기", u"读取配置", u"ReadAll"),
    FixedLabel(ITEM_LABEL_FIRMWARE, {750, 125, 830, 148}, u"펌웨어", u"固件升级", u"Update"),
    FixedLabel(ITEM_LABEL_COUNTER, {860, 125, 940, 148}, u"입력횟수기록", u"读取计数", u"GetCounter"),
    FixedLabel(ITEM_LABEL_TRIGGER, {968, 125, 1048, 148}, u"래피드 트리거", u"动态快触", u"DRT"),
    FixedLabel(ITEM_LABEL_LANGUAGE, {1128, 57, 1203, 78}, kNextKo, kNextZh, kNextEn),
    LayerCaption(FixedLabel(ITEM_LABEL_LAYER_TOP, {1037, 49, 1097, 69}, u"기본키 설정", u"顶层", u"TopLayer",
                            13, DT_LEFT)),
    LayerCaption(FixedLabel(ITEM_LABEL_LAYER_FN, {1037, 72, 1097, 92}, u"FN조합키", u"Fn组合层", u"FnLayer",
                            13, DT_LEFT)),
};

// Family 4 has the open and counter captions a pixel or two off.
constexpr FixedItem kCaptions68[] = {
    FixedLabel(ITEM_LABEL_SAVE, {206, 125, 286, 148}, u"저장", u"保存配置", u"Save"),
    FixedLabel(ITEM_LABEL_OPEN, {316, 125, 396, 148}, u"열기", u"打开配置", u"Open"),
    FixedLabel(ITEM_LABEL_DEFAULT, {425, 125, 505, 148}, u"초기화", u"恢复默认", u"Default"),
    FixedLabel(ITEM_LABEL_WRITE_KEYS, {533, 125, 613, 148}, u"설정적용", u"写入按键", u"WriteKeys"),
    FixedLabel(ITEM_LABEL_LOAD, {643, 125, 723, 148}, u"불러오기", u"读取配置", u"ReadAll"),
    FixedLabel(ITEM_LABEL_FIRMWARE, {750, 125, 830, 148}, u"펌웨어", u"固件升级", u"Update"),
    FixedLabel(ITEM_LABEL_COUNTER, {858, 125, 938, 148}, u"입력횟수기록", u"读取计数", u"GetCounter"),
    FixedLabel(ITEM_LABEL_TRIGGER, {968, 125, 1048, 148}, u"래피드 트리거", u"动态快触", u"DRT"),
    FixedLabel(ITEM_LABEL_LANGUAGE, {1128, 57, 1203, 78}, kNextKo, kNextZh, kNextEn),
    LayerCaption(FixedLabel(ITEM_LABEL_LAYER_TOP, {1037, 49, 1097, 69}, u"기본키 설정", u"顶层", u"TopLayer",
                            13, DT_LEFT)),
    LayerCaption(FixedLabel(ITEM_LABEL_LAYER_FN, {1037, 72, 1097, 92}, u"FN조합키", u"Fn组合层", u"FnLayer",
                            13, DT_LEFT)),
};

constexpr auto kLabels82 = WithLegend(kCaptions82, 1130, 520, 25);
constexpr auto kLabels82NoLight = WithLegend(kCaptions82NoLight, 1130, 520, 25);
constexpr auto kLabelsWide = WithLegend(kCaptionsWide, 1125, 513, 22);
constexpr auto kLabels68 = WithLegend(kCaptions68, 1125, 513, 22);

static_assert(kLabels82.size() == 19 && kLabels82NoLight.size() == 18);
static_assert(kLabelsWide.size() == 18 && kLabels68.size() == 18);

}  // namespace

std::span<const RECT> MainKeyRects(LayoutFamily family) {
  switch (family) {
    case LayoutFamily::Keys82: return kMainKeys82;
    case LayoutFamily::Keys108: return kMainKeys108;
    case LayoutFamily::Keys87: return kMainKeys87;
    case LayoutFamily::Keys68: return kMainKeys68;
    case LayoutFamily::Keys99: return kMainKeys99;
    case LayoutFamily::None: break;
  }
  return {};
}

std::span<const FixedItem> MainButtons(MainVariant variant) {
  switch (variant) {
    case MainVariant::Family1: return kButtons82;
    case MainVariant::Family1NoLight: return kButtons82NoLight;
    case MainVariant::Wide: return kButtonsWide;
  }
  return {};
}

std::span<const FixedItem> MainLabels(LayoutFamily family, MainVariant variant) {
  switch (variant) {
    case MainVariant::Family1: return kLabels82;
    case MainVariant::Family1NoLight: return kLabels82NoLight;
    case MainVariant::Wide: return family == LayoutFamily::Keys68 ? std::span<const FixedItem>(kLabels68)
                                                : std::span<const FixedItem>(kLabelsWide);
  }
  return {};
}

std::optional<MainWindowPlan> MainWindowPlanOf(int deviceType) {
  const LayoutFamily family = FamilyOfDeviceType(deviceType);
  if (family == LayoutFamily::None) return std::nullopt;
  MainWindowPlan plan;
  plan.family = family;
  if (family == LayoutFamily::Keys82) {
    // Models without per-key colours have no backlight button.
    plan.variant = HasKeyLights(deviceType) ? MainVariant::Family1 : MainVariant::Family1NoLight;
  } else {
    plan.variant = MainVariant::Wide;
  }
  plan.buttons = MainButtons(plan.variant);
  plan.keys = KeyLayoutOfFamily(family);
  plan.keyRects = MainKeyRects(family);
  plan.labels = MainLabels(family, plan.variant);
  return plan;
}
