// The property and value keyword tables: the numbering every subsystem shares.
#pragma once

#include <cstdint>
#include <string_view>

namespace rv12 {

using PropertyId = int16_t;
using ValueId = int16_t;

namespace prop {
enum : PropertyId {
    BackgroundAttachment = 1,  // background-attachment
    BackgroundColor = 2,       // background-color
    BackgroundImage = 3,       // background-image
    BackgroundPosition = 4,    // background-position
    BackgroundRepeat = 5,      // background-repeat
    BorderCollapse = 6,        // border-collapse
    BorderSpacing = 7,         // border-spacing
    BorderTopColor = 8,        // border-top-color
    BorderRightColor = 9,      // border-right-color
    BorderBottomColor = 10,    // border-bottom-color
    BorderLeftColor = 11,      // border-left-color
    BorderTopStyle = 12,       // border-top-style
    BorderRightStyle = 13,     // border-right-style
    BorderBottomStyle = 14,    // border-bottom-style
    BorderLeftStyle = 15,      // border-left-style
    BorderTopWidth = 16,       // border-top-width
    BorderRightWidth = 17,     // border-right-width
    BorderBottomWidth = 18,    // border-bottom-width
    BorderLeftWidth = 19,      // border-left-width
    Bottom = 20,               // bottom
    CaptionSide = 21,          // caption-side
    Clear = 22,                // clear
    Clip = 23,                 // clip
    Color = 24,                // color
    Content = 25,              // content
    CounterIncrement = 26,     // counter-increment
    CounterReset = 27,         // counter-reset
    Cursor = 28,               // cursor
    Direction = 29,            // direction
    Display = 30,              // display
    EmptyCells = 31,           // empty-cells
    Float = 32,                // float
    FontFamily = 33,           // font-family
    FontSize = 34,             // font-size
    FontSizeAdjust = 35,       // font-size-adjust
    FontStretch = 36,          // font-stretch
    FontStyle = 37,            // font-style
    FontVariant = 38,          // font-variant
    FontWeight = 39,           // font-weight
    Height = 40,               // height
    Left = 41,                 // left
    LetterSpacing = 42,        // letter-spacing
    LineHeight = 43,           // line-height
    ListStyleImage = 44,       // list-style-image
    ListStylePosition = 45,    // list-style-position
    ListStyleType = 46,        // list-style-type
    MarginTop = 47,            // margin-top
    MarginRight = 48,          // margin-right
    MarginBottom = 49,         // margin-bottom
    MarginLeft = 50,           // margin-left
    MarkerOffset = 51,         // marker-offset
    MaxHeight = 52,            // max-height
    MaxWidth = 53,             // max-width
    MinHeight = 54,            // min-height
    MinWidth = 55,             // min-width
    Orphans = 56,              // orphans
    OutlineColor = 57,         // outline-color
    OutlineStyle = 58,         // outline-style
    OutlineWidth = 59,         // outline-width
    Overflow = 60,             // overflow
    PaddingTop = 61,           // padding-top
    PaddingRight = 62,         // padding-right
    PaddingBottom = 63,        // padding-bottom
    PaddingLeft = 64,          // padding-left
    Page = 65,                 // page
    PageBreakAfter = 66,       // page-break-after
    PageBreakBefore = 67,      // page-break-before
    PageBreakInside = 68,      // page-break-inside
    Position = 69,             // position
    Quotes = 70,               // quotes
    Right = 71,                // right
    Size = 72,                 // size
    TableLayout = 73,          // table-layout
    TextAlign = 74,            // text-align
    TextDecoration = 75,       // text-decoration
    TextDecorationColor = 76,  // text-decoration-color
    TextIndent = 77,           // text-indent
    TextShadow = 78,           // text-shadow
    TextTransform = 79,        // text-transform
    Top = 80,                  // top
    UnicodeBidi = 81,          // unicode-bidi
    VerticalAlign = 82,        // vertical-align
    Visibility = 83,           // visibility
    WhiteSpace = 84,           // white-space
    Widows = 85,               // widows
    Width = 86,                // width
    WordSpacing = 87,          // word-spacing
    ZIndex = 88,               // z-index
    Background = 89,           // background
    Border = 90,               // border
    BorderColor = 91,          // border-color
    BorderStyle = 92,          // border-style
    BorderTop = 93,            // border-top
    BorderRight = 94,          // border-right
    BorderBottom = 95,         // border-bottom
    BorderLeft = 96,           // border-left
    BorderWidth = 97,          // border-width
    Font = 98,                 // font
    ListStyle = 99,            // list-style
    Margin = 100,              // margin
    Outline = 101,             // outline
    Padding = 102,             // padding
};
// Shorthands occupy one range.
constexpr PropertyId FirstShorthand = Background, LastShorthand = Padding, Count = 102;
}  // namespace prop

namespace kw {
enum : ValueId {
    Inherit = 1,              // inherit
    None = 2,                 // none
    Hidden = 3,               // hidden
    Dotted = 4,               // dotted
    Dashed = 5,               // dashed
    Solid = 6,                // solid
    Double = 7,               // double
    Groove = 8,               // groove
    Ridge = 9,                // ridge
    Inset = 10,               // inset
    Outset = 11,              // outset
    XxSmall = 12,             // xx-small
    XSmall = 13,              // x-small
    Small = 14,               // small
    Medium = 15,              // medium
    Large = 16,               // large
    XLarge = 17,              // x-large
    XxLarge = 18,             // xx-large
    Smaller = 19,             // smaller
    Larger = 20,              // larger
    Italic = 21,              // italic
    Oblique = 22,             // oblique
    SmallCaps = 23,           // small-caps
    Normal = 24,              // normal
    Bold = 25,                // bold
    Bolder = 26,              // bolder
    Lighter = 27,             // lighter
    Light = 28,               // light
    Weight100 = 29,           // 100
    Weight200 = 30,           // 200
    Weight300 = 31,           // 300
    Weight400 = 32,           // 400
    Weight500 = 33,           // 500
    Weight600 = 34,           // 600
    Weight700 = 35,           // 700
    Weight800 = 36,           // 800
    Weight900 = 37,           // 900
    Transparent = 38,         // transparent
    Repeat = 39,              // repeat
    RepeatX = 40,             // repeat-x
    RepeatY = 41,             // repeat-y
    NoRepeat = 42,            // no-repeat
    Baseline = 43,            // baseline
    Sub = 44,                 // sub
    Super = 45,               // super
    Top = 46,                 // top
    TextTop = 47,             // text-top
    Middle = 48,              // middle
    Bottom = 49,              // bottom
    TextBottom = 50,          // text-bottom
    Left = 51,                // left
    Right = 52,               // right
    Center = 53,              // center
    Justify = 54,             // justify
    KonqCenter = 55,          // -konq-center
    Outside = 56,             // outside
    Inside = 57,              // inside
    Disc = 58,                // disc
    Circle = 59,              // circle
    Square = 60,              // square
    Decimal = 61,             // decimal
    DecimalLeadingZero = 62,  // decimal-leading-zero
    LowerRoman = 63,          // lower-roman
    UpperRoman = 64,          // upper-roman
    LowerGreek = 65,          // lower-greek
    LowerAlpha = 66,          // lower-alpha
    LowerLatin = 67,          // lower-latin
    UpperAlpha = 68,          // upper-alpha
    UpperLatin = 69,          // upper-latin
    Hebrew = 70,              // hebrew
    Armenian = 71,            // armenian
    Georgian = 72,            // georgian
    CjkIdeographic = 73,      // cjk-ideographic
    Hiragana = 74,            // hiragana
    Katakana = 75,            // katakana
    HiraganaIroha = 76,       // hiragana-iroha
    KatakanaIroha = 77,       // katakana-iroha
    Inline = 78,              // inline
    Block = 79,               // block
    ListItem = 80,            // list-item
    RunIn = 81,               // run-in
    Compact = 82,             // compact
    Marker = 83,              // marker
    Table = 84,               // table
    InlineTable = 85,         // inline-table
    TableRowGroup = 86,       // table-row-group
    TableHeaderGroup = 87,    // table-header-group
    TableFooterGroup = 88,    // table-footer-group
    TableRow = 89,            // table-row
    TableColumnGroup = 90,    // table-column-group
    TableColumn = 91,         // table-column
    TableCell = 92,           // table-cell
    TableCaption = 93,        // table-caption
    Auto = 94,                // auto
    Crosshair = 95,           // crosshair
    Default = 96,             // default
    Pointer = 97,             // pointer
    Move = 98,                // move
    EResize = 99,             // e-resize
    NeResize = 100,           // ne-resize
    NwResize = 101,           // nw-resize
    NResize = 102,            // n-resize
    SeResize = 103,           // se-resize
    SwResize = 104,           // sw-resize
    SResize = 105,            // s-resize
    WResize = 106,            // w-resize
    Text = 107,               // text
    Wait = 108,               // wait
    Help = 109,               // help
    Ltr = 110,                // ltr
    Rtl = 111,                // rtl
    Capitalize = 112,         // capitalize
    Uppercase = 113,          // uppercase
    Lowercase = 114,          // lowercase
    Visible = 115,            // visible
    Collapse = 116,           // collapse
    Above = 117,              // above
    Absolute = 118,           // absolute
    Always = 119,             // always
    Avoid = 120,              // avoid
    Below = 121,              // below
    BidiOverride = 122,       // bidi-override
    Blink = 123,              // blink
    Both = 124,               // both
    Caption = 125,            // caption
    CloseQuote = 126,         // close-quote
    Condensed = 127,          // condensed
    Crop = 128,               // crop
    Cross = 129,              // cross
    Embed = 130,              // embed
    Expanded = 131,           // expanded
    ExtraCondensed = 132,     // extra-condensed
    ExtraExpanded = 133,      // extra-expanded
    Fixed = 134,              // fixed
    Hand = 135,               // hand
    Hide = 136,               // hide
    Higher = 137,             // higher
    Icon = 138,               // icon
    Invert = 139,             // invert
    Landscape = 140,          // landscape
    Level = 141,              // level
    LineThrough = 142,        // line-through
    Loud = 143,               // loud
    Lower = 144,              // lower
    Menu = 145,               // menu
    MessageBox = 146,         // message-box
    Mix = 147,                // mix
    Narrower = 148,           // narrower
    NoCloseQuote = 149,       // no-close-quote
    NoOpenQuote = 150,        // no-open-quote
    Nowrap = 151,             // nowrap
    OpenQuote = 152,          // open-quote
    Overline = 153,           // overline
    Portrait = 154,           // portrait
    Pre = 155,                // pre
    Relative = 156,           // relative
    Scroll = 157,             // scroll
    SemiCondensed = 158,      // semi-condensed
    SemiExpanded = 159,       // semi-expanded
    Separate = 160,           // separate
    Show = 161,               // show
    SmallCaption = 162,       // small-caption
    Static = 163,             // static
    StaticPosition = 164,     // static-position
    StatusBar = 165,          // status-bar
    Thick = 166,              // thick
    Thin = 167,               // thin
    UltraCondensed = 168,     // ultra-condensed
    UltraExpanded = 169,      // ultra-expanded
    Underline = 170,          // underline
    Wider = 171,              // wider
    KonqNormal = 172,         // -konq-normal
    KonqAroundFloats = 173,   // -konq-around-floats
};
constexpr ValueId Count = 173;
}  // namespace kw

// Letter case ignored; null or unknown gives 0.
PropertyId LookupPropertyId(const char* name);
PropertyId LookupPropertyId(std::string_view name);
// Exact bytes, letter case significant; unknown gives 0. Allocates nothing.
ValueId LookupValueId(const char* text);
ValueId LookupValueId(std::string_view text);
// Table-owned name, or null for an id no row has.
const char* GetPropertyName(PropertyId id);
// Keyword text of a value id, or null.
const char* GetValueName(ValueId id);

}  // namespace rv12
