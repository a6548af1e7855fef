// The controls fenwin brings along: push buttons, static texts, icons, grey lines and
// frames, and a single-line edit field. They live in fenwin's own module and paint
// themselves with the interface font.
#include "window/controls.h"

#include <algorithm>
#include <cmath>

namespace fenwin::wm {

namespace {

// Implements the Button, Static and Edit controls and the message box icons, and registers the
// controls' classes together with the dialog class. Each control is a window procedure: messages
// that change its text or state invalidate the window, and WM_PAINT then draws everything afresh.
// Button and edit state hangs on WindowData and is made by control_state at the first message that
// needs it. Buttons report to their parent through WM_COMMAND. register_system_classes creates the
// system module, with its icons, before the classes that belong to it.
struct ButtonState : ControlState {
    bool pressed = false;
    // Set from button down to button up, so that moves and releases of a press that began
    // elsewhere are ignored.
    bool tracking = false;
};

struct EditState : ControlState {
    // Caret and scroll are byte offsets into the text, the caret from 0 to its size; scroll is the
    // first byte drawn.
    std::size_t caret = 0;
    std::size_t scroll = 0;
    std::size_t limit = 32767;
    bool replace_all = false; // the next typing replaces the whole text
};

// Gives the window's state as a T, making a default one when there is none or when it is of
// another type, which is then replaced. The window owns the state, so the reference must not be
// used once the window is gone.
template <typename T>
T& control_state(WindowData& w) {
    auto* s = dynamic_cast<T*>(w.control.get());
    if (!s) {
        w.control = std::make_unique<T>();
        s = static_cast<T*>(w.control.get());
    }
    return *s;
}

Color background_of_parent(const WindowData& w) {
    auto* parent = window(w.parent);
    if (parent && parent->window_class->info.background)
        return *parent->window_class->info.background;
    return ui::dialog_background;
}

// Paints a control with `draw(dc, client rect)` between BeginPaint and EndPaint.
template <typename Draw>
void paint(FwWindow handle, Draw draw) {
    PaintRecord record;
    FwDC dc = BeginPaint(handle, &record);
    auto* w = window(handle);
    if (dc && w) {
        Size s = client_size(*w);
        draw(*dc, *w, Rect{0, 0, s.width, s.height});
    }
    EndPaint(handle, &record);
}

// The parent gets the child id in wparam and the control's handle in lparam. Its handler may
// destroy the control, so the callers do this last and don't touch the window or its state
// afterwards.
void notify_parent(WindowData& w) {
    FwWindow parent = w.parent;
    int id = w.child_id;
    SendMessage(parent, WM_COMMAND, WParam(id), reinterpret_cast<LParam>(w.handle));
}

LResult button_procedure(FwWindow handle, std::uint32_t message, WParam wparam, LParam lparam) {
    auto* w = window(handle);
    if (!w) return 0;
    auto& st = control_state<ButtonState>(*w);
    switch (message) {
    case WM_PAINT:
        paint(handle, [](DeviceContext& dc, WindowData& w, Rect r) {
            auto& st = control_state<ButtonState>(w);
            bool is_default = (w.style & 0xF) == button_style_default;
            dc.fill_rect(r, background_of_parent(w), RasterMode::Copy);
            ui::frame_rect(dc, r, ui::text, is_default ? 2 : 1);
            int inset = is_default ? 2 : 1;
            Rect face{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
            if (st.pressed) {
                dc.fill_rect(face, ui::face, RasterMode::Copy);
                ui::sunken_box(dc, face);
            } else {
                ui::raised_box(dc, face);
            }
            Font& font = ui::dialog_font();
            int tw = ui::text_width(w.text, ui::Mnemonics::Underlined, font);
            int th = font.metrics().height;
            int shift = st.pressed ? 1 : 0;
            // Centers the text in the face: with a face that starts at 2 and is 76 wide, a
            // 30-pixel text begins at 2 + 23 = 25, or at 26 while pressed.
            Point at{face.left + (face.width() - tw) / 2 + shift,
                     face.top + (face.height() - th) / 2 + shift};
            ui::draw_text(dc, at, w.text, w.enabled ? ui::text : ui::grey_text,
                          ui::Mnemonics::Underlined, font);
            if (GetFocus() == w.handle) {
                Rect focus{at.x - 2, at.y - 1, at.x + tw + 2, at.y + th + 1};
                for (int x = focus.left; x < focus.right; x += 2) {
                    dc.set_pixel({x, focus.top}, ui::text);
                    dc.set_pixel({x, focus.bottom - 1}, ui::text);
                }
                for (int y = focus.top; y < focus.bottom; y += 2) {
                    dc.set_pixel({focus.left, y}, ui::text);
                    dc.set_pixel({focus.right - 1, y}, ui::text);
                }
            }
        });
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(handle);
        // The capture brings the later moves and the release here even when the pointer has left
        // the button.
        SetCapture(handle);
        st.tracking = true;
        st.pressed = true;
        InvalidateRect(handle, nullptr, Erase::Keep);
        return 0;
    case WM_MOUSEMOVE:
        if (st.tracking) {
            Size s = client_size(*w);
            bool inside = Rect{0, 0, s.width, s.height}.contains({LOWORD(lparam), HIWORD(lparam)});
            if (inside != st.pressed) {
                st.pressed = inside;
                InvalidateRect(handle, nullptr, Erase::Keep);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (st.tracking) {
            // The state is reset and the capture released before the parent hears of the click, as
            // its handler may open a dialog or destroy the button. A release outside the button
            // finds pressed false and sends nothing.
            st.tracking = false;
            ReleaseCapture();
            bool was_pressed = st.pressed;
            st.pressed = false;
            InvalidateRect(handle, nullptr, Erase::Keep);
            if (was_pressed) notify_parent(*w);
        }
        return 0;
    case WM_KEYUP:
        if (wparam == WParam(VK_SPACE)) notify_parent(*w);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(handle, nullptr, Erase::Keep);
        return 0;
    case WM_SETTEXT:
        // The default handling takes the new text before the repaint is asked for. Erase::Keep is
        // enough, because painting fills the whole rectangle itself.
        DefWindowProc(handle, message, wparam, lparam);
        InvalidateRect(handle, nullptr, Erase::Keep);
        return 1;
    default:
        return DefWindowProc(handle, message, wparam, lparam);
    }
}

LResult static_procedure(FwWindow handle, std::uint32_t message, WParam wparam, LParam lparam) {
    switch (message) {
    case WM_PAINT:
        paint(handle, [](DeviceContext& dc, WindowData& w, Rect r) {
            Color back = background_of_parent(w);
            unsigned kind = w.style & 0xF;
            switch (kind) {
            case static_style_black_rect:
                dc.fill_rect(r, ui::text, RasterMode::Copy);
                return;
            case static_style_gray_rect:
                dc.fill_rect(r, ui::shadow, RasterMode::Copy);
                return;
            case static_style_black_frame:
            case static_style_gray_frame:
                dc.fill_rect(r, back, RasterMode::Copy);
                ui::frame_rect(dc, r, kind == static_style_black_frame ? ui::text : ui::shadow);
                return;
            case static_style_icon:
                dc.fill_rect(r, back, RasterMode::Copy);
                // For an icon the text is not shown: it names the resource to load from the module
                // the control belongs to.
                DrawIcon(&dc, 0, 0, LoadIcon(w.instance, w.text));
                return;
            default:
                break;
            }
            dc.fill_rect(r, back, RasterMode::Copy);
            Font& font = ui::dialog_font();
            int line_height = font.metrics().height;
            int y = 0;
            const ui::Mnemonics mnemonics = (w.style & static_style_no_prefix) == 0
                                                ? ui::Mnemonics::Underlined
                                                : ui::Mnemonics::Literal;
            // Each wrapped line is placed on its own: in a control 100 wide, a 40-pixel line
            // starts at 30 when centered, at 60 when right-aligned and at 0 otherwise.
            for (const std::string& line : ui::wrap(w.text, r.width(), font)) {
                int tw = ui::text_width(line, mnemonics, font);
                int x = kind == static_style_center  ? (r.width() - tw) / 2
                        : kind == static_style_right ? r.width() - tw
                                                     : 0;
                ui::draw_text(dc, {x, y}, line, w.enabled ? ui::text : ui::grey_text, mnemonics,
                              font);
                y += line_height;
            }
        });
        return 0;
    case WM_SETTEXT:
        DefWindowProc(handle, message, wparam, lparam);
        InvalidateRect(handle, nullptr, Erase::Keep);
        return 1;
    default:
        return DefWindowProc(handle, message, wparam, lparam);
    }
}

void edit_keep_caret_visible(WindowData& w, EditState& st) {
    Size s = client_size(w);
    // Three pixels are kept free on each side, so a width of 100 leaves room for 94; max keeps the
    // room positive in a tiny field.
    int room = std::max(1, s.width - 6);
    // A caret left of the view pulls scroll back to it. A caret beyond the right edge pushes
    // scroll on a byte at a time until the text between them fits, at the latest when scroll
    // reaches the caret.
    if (st.caret < st.scroll) st.scroll = st.caret;
    while (st.scroll < st.caret &&
           ui::text_width(std::string_view(w.text).substr(st.scroll, st.caret - st.scroll),
                          ui::Mnemonics::Literal, ui::dialog_font()) > room)
        ++st.scroll;
}

LResult edit_procedure(FwWindow handle, std::uint32_t message, WParam wparam, LParam lparam) {
    auto* w = window(handle);
    if (!w) return 0;
    auto& st = control_state<EditState>(*w);
    switch (message) {
    case WM_PAINT:
        paint(handle, [](DeviceContext& dc, WindowData& w, Rect r) {
            auto& st = control_state<EditState>(w);
            dc.fill_rect(r, ui::window_background, RasterMode::Copy);
            ui::frame_rect(dc, r, ui::text);
            Font& font = ui::dialog_font();
            int th = font.metrics().height;
            int y = (r.height() - th) / 2;
            // substr throws when its start lies past the end, so scroll is capped in case the text
            // has become shorter.
            std::string_view visible =
                std::string_view(w.text).substr(std::min(st.scroll, w.text.size()));
            // The clip is copied by value, as it is replaced below and put back at the end.
            // Without one, the surface bounds stand for it.
            Region old_clip = dc.device_clip()
                                  ? *dc.device_clip()
                                  : Region(dc.surface() ? dc.surface()->bounds() : Rect{});
            Region inner = old_clip;
            // The clip is in device coordinates, so the inside of the field is moved by the
            // origin. It keeps long text off the 1-pixel frame.
            inner.intersect(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}.translated(
                dc.origin().x, dc.origin().y));
            dc.set_device_clip(inner);
            bool focused = GetFocus() == w.handle;
            if (focused && st.replace_all && !w.text.empty()) {
                int tw = ui::text_width(visible, ui::Mnemonics::Literal, font);
                dc.fill_rect({3, y, 3 + tw, y + th}, ui::highlight, RasterMode::Copy);
                ui::draw_text(dc, {3, y}, visible, ui::highlight_text, ui::Mnemonics::Literal,
                              font);
            } else {
                ui::draw_text(dc, {3, y}, visible, ui::text, ui::Mnemonics::Literal, font);
            }
            if (focused) {
                // The offsets are unsigned: subtracting scroll from a smaller caret would wrap to
                // a huge number, so that case gives 0.
                std::size_t upto = st.caret >= st.scroll ? st.caret - st.scroll : 0;
                int cx = 3 + ui::text_width(visible.substr(0, std::min(upto, visible.size())),
                                            ui::Mnemonics::Literal, font);
                dc.fill_rect({cx, y, cx + 1, y + th}, ui::text, RasterMode::Copy);
            }
            dc.set_device_clip(old_clip);
        });
        return 0;
    case WM_SETFOCUS:
        st.replace_all = true;
        st.caret = w->text.size();
        edit_keep_caret_visible(*w, st);
        InvalidateRect(handle, nullptr, Erase::Keep);
        return 0;
    case WM_KILLFOCUS:
        st.replace_all = false;
        InvalidateRect(handle, nullptr, Erase::Keep);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(handle);
        // Must follow SetFocus, since WM_SETFOCUS turns replace_all on; a click only places the
        // caret.
        st.replace_all = false;
        int x = LOWORD(lparam) - 3;
        std::size_t pos = st.scroll;
        // Steps over the characters that end at or before the click. With characters 6 wide and a
        // click at 23, x is 20 and the caret lands 3 characters (18 pixels) after scroll.
        while (pos < w->text.size() &&
               ui::text_width(std::string_view(w->text).substr(st.scroll, pos - st.scroll + 1),
                              ui::Mnemonics::Literal, ui::dialog_font()) <= x)
            ++pos;
        st.caret = pos;
        InvalidateRect(handle, nullptr, Erase::Keep);
        return 0;
    }
    case WM_CHAR: {
        unsigned char c = static_cast<unsigned char>(wparam & 0xFF);
        if (c == VK_BACK) {
            if (st.replace_all) {
                w->text.clear();
                st.caret = 0;
            } else if (st.caret > 0) {
                w->text.erase(st.caret - 1, 1);
                --st.caret;
            }
        } else if (c >= 32 && c != 127) {
            // The old text is dropped before the limit is checked, so typing over a full field
            // works.
            if (st.replace_all) {
                w->text.clear();
                st.caret = 0;
            }
            if (w->text.size() < st.limit) {
                w->text.insert(st.caret, 1, char(c));
                ++st.caret;
            }
        } else {
            // Other control characters, such as Tab and Enter, leave the text and replace_all as
            // they are.
            return 0;
        }
        st.replace_all = false;
        edit_keep_caret_visible(*w, st);
        InvalidateRect(handle, nullptr, Erase::Keep);
        return 0;
    }
    case WM_KEYDOWN: {
        int key = int(wparam);
        bool handled = true;
        if (key == VK_LEFT && st.caret > 0)
            --st.caret;
        else if (key == VK_RIGHT && st.caret < w->text.size())
            ++st.caret;
        else if (key == VK_HOME)
            st.caret = 0;
        else if (key == VK_END)
            st.caret = w->text.size();
        else if (key == VK_DELETE) {
            if (st.replace_all) {
                w->text.clear();
                st.caret = 0;
            } else if (st.caret < w->text.size()) {
                w->text.erase(st.caret, 1);
            }
        } else if (key != VK_LEFT && key != VK_RIGHT) {
            // Left at the start and Right at the end don't come here: they move nothing but stay
            // handled, so they still turn replace_all off.
            handled = false;
        }
        if (handled) {
            st.replace_all = false;
            edit_keep_caret_visible(*w, st);
            InvalidateRect(handle, nullptr, Erase::Keep);
        }
        return 0;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lparam);
        // The new text is taken whole, whatever the limit, and a null pointer empties the field.
        // Scroll then starts over from 0 and moves on only as far as the caret at the end needs.
        w->text = text ? text : "";
        st.caret = w->text.size();
        st.scroll = 0;
        edit_keep_caret_visible(*w, st);
        InvalidateRect(handle, nullptr, Erase::Keep);
        return 1;
    }
    default:
        return DefWindowProc(handle, message, wparam, lparam);
    }
}

// Icons of the message boxes, drawn from circles and bars.
enum class IconShape { Disc, Triangle };
ResourceImage make_box_icon(Color disc, Color mark, char glyph, IconShape shape) {
    ResourceImage image;
    image.width = image.height = 32;
    image.pixels.assign(32 * 32, transparent_pixel);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool inside;
            if (shape == IconShape::Triangle) {
                // The triangle widens by one pixel per side every two rows: half is 0 in row 1,
                // which gives 3 pixels, and 15 in row 30, which fills all 32.
                int half = (y * 15) / 30;
                inside = y >= 1 && y <= 30 && std::abs(x - 15) <= half + 1;
            } else {
                double dx = x - 15.5, dy = y - 15.5;
                inside = dx * dx + dy * dy <= 15.0 * 15.0;
            }
            if (inside) image.pixels[std::size_t(y * 32 + x)] = disc;
            if (shape == IconShape::Disc) {
                // A dark rim, so that a light disc shows against a light dialog.
                double dx = x - 15.5, dy = y - 15.5, d = dx * dx + dy * dy;
                if (d <= 15.0 * 15.0 && d > 13.8 * 13.8)
                    image.pixels[std::size_t(y * 32 + x)] = rgb(64, 64, 64);
            }
        }
    }
    // Fills a box whose right and bottom edges are exclusive; the coordinates must stay within 0
    // to 32. The bars are drawn after the shape, so the mark lies on top of it.
    auto bar = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) image.pixels[std::size_t(y * 32 + x)] = mark;
    };
    switch (glyph) {
    case 'x':
        for (int i = 0; i < 14; ++i) {
            bar(8 + i, 8 + i, 11 + i, 10 + i);
            bar(21 - i, 8 + i, 24 - i, 10 + i);
        }
        break;
    case '!':
        bar(14, 9, 18, 22);
        bar(14, 24, 18, 28);
        break;
    case 'i':
        bar(14, 6, 18, 10);
        bar(14, 12, 18, 26);
        break;
    case '?':
        bar(10, 6, 22, 9);
        bar(19, 6, 22, 15);
        bar(14, 13, 22, 16);
        bar(14, 13, 17, 20);
        bar(14, 23, 17, 26);
        break;
    default:
        break;
    }
    return image;
}

} // namespace

FwModule system_module() {
    // The initializer runs once, on the first call, so the icons are added a single time and later
    // calls get the same module.
    static FwModule module = [] {
        FwModule m = create_module("fenwin");
        add_icon_resource(m, box_icon_stop,
                          make_box_icon(rgb(200, 0, 0), rgb(255, 255, 255), 'x', IconShape::Disc));
        add_icon_resource(m, box_icon_question,
                          make_box_icon(rgb(255, 255, 255), rgb(0, 0, 160), '?', IconShape::Disc));
        add_icon_resource(m, box_icon_exclamation,
                          make_box_icon(rgb(240, 210, 0), rgb(0, 0, 0), '!', IconShape::Triangle));
        add_icon_resource(m, box_icon_information,
                          make_box_icon(rgb(255, 255, 255), rgb(0, 0, 160), 'i', IconShape::Disc));
        return m;
    }();
    return module;
}

void register_system_classes() {
    static bool done = false;
    if (done) return;
    done = true;
    FwModule m = system_module();
    auto add = [m](const char* name, WindowProc procedure, std::optional<Color> background,
                   std::uint32_t style, int extra) {
        WindowClass c;
        c.class_name = name;
        c.procedure = procedure;
        c.instance = m;
        c.background = background;
        c.style = style;
        c.window_extra = extra;
        c.cursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClass(c);
    };
    // The three controls have no class background, since they fill their whole area when painting;
    // the dialog class has one and asks for extra window bytes.
    add("Button", button_procedure, std::nullopt, 0, 0);
    add("Static", static_procedure, std::nullopt, 0, 0);
    add("Edit", edit_procedure, std::nullopt, 0, 0);
    add(dialog_class_name, dialog_window_procedure, ui::dialog_background, 0, dialog_extra_bytes);
}

bool edit_set_limit(FwWindow handle, std::size_t limit) {
    auto* w = window(handle);
    // The class is checked first because control_state would replace another control's state with
    // an EditState.
    if (!w || !resources::same_name(w->window_class->info.class_name, "Edit")) return false;
    auto& st = control_state<EditState>(*w);
    // Text already there stays whole; the limit stops typing.
    st.limit = limit == 0 ? 32767 : std::min<std::size_t>(limit, 32767);
    return true;
}

bool is_class(FwWindow handle, std::string_view name) {
    auto* w = window(handle);
    return w && resources::same_name(w->window_class->info.class_name, name);
}

} // namespace fenwin::wm
