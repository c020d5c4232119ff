// The end-to-end test's eyes and hands on the X server: it reads the cards on
// the table from the screen by comparing it, pixel for pixel, with the
// installed card pictures, works out independently what the cards on the
// table pay, asks the window to close as a window manager would, binds
// keys for the characters to type, and saves screenshots.
//
// Usage (DISPLAY and XAUTHORITY from the environment):
//   e2e_probe deck WINDOW CARDS_DIR        "yes" when the Black Jack table shows its deck
//   e2e_probe poker WINDOW CARDS_DIR       five tokens: a card code ("^" after it when raised), "back" or "?"
//   e2e_probe blackjack WINDOW CARDS_DIR   "dealer c..|player c.." or "none"
//   e2e_probe shot WINDOW OUT.png          the window and what lies over it
//   e2e_probe region WINDOW X Y W H        a fingerprint of that rectangle of the window
//   e2e_probe close WINDOW                 sends WM_DELETE_WINDOW
//   e2e_probe icon-name WINDOW             the window's icon text (_NET_WM_ICON_NAME), UTF-8
//   e2e_probe bindkeys TEXT                binds each character to a free key, prints keysym names
//   e2e_probe poker-pay C1 .. C5           the multiplier of a final poker hand
//   e2e_probe points C..                   a Black Jack hand's points
//   e2e_probe blackjack-pay BET "dealer c..|player c.."   what the settlement adds (BET doubled after a double)
//   e2e_probe blink WINDOW ROW SECONDS     watches the name of pay row ROW (1..9): its runs, "shown MS hidden MS .."
//   e2e_probe watch-blackjack WINDOW CARDS_DIR SECONDS
//                                          watches the Black Jack table: "flight N" places a face-down card was
//                                          seen at on its way, "banner MS" the longest the result banner stood
// Exit status 0 on success, 1 on a check that failed, 2 on wrong use.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Xlib after Qt: its macros clash with names in Qt headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int kClientWidth = 626;
constexpr int kClientHeight = 448;
constexpr int kCardWidth = 80;
constexpr int kCardHeight = 123;
// Where the tables' children sit within the client area.
constexpr int kPanel2Left = 1;
constexpr int kPanel2Top = 1;
constexpr int kPokerRowTop = 296;
constexpr int kMarkedCardTop = 276;
constexpr std::array<int, 5> kPokerLefts{80, 176, 272, 368, 464};
constexpr int kDealerRowTop = 7;
constexpr int kPlayerRowTop = 302;
constexpr int kBlackJackTableWidth = 624;
constexpr int kLongestRow = 11;
constexpr int kDeckLeft = 536;
constexpr int kDeckTop = 154;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "e2e_probe: %s\n", message.c_str());
    std::exit(1);
}

[[noreturn]] void Usage() {
    std::fprintf(stderr, "e2e_probe: wrong arguments (see the head of e2e_probe.cpp)\n");
    std::exit(2);
}

Display* OpenDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) Fail("cannot open the display");
    return display;
}

Window ParseWindow(const char* text) { return static_cast<Window>(std::strtoul(text, nullptr, 0)); }

// The window's rectangle as the screen shows it, the menu bar included.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Placement PlacementOf(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) Fail("no such window");
    Window child = 0;
    Placement placement;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &placement.x, &placement.y, &child);
    placement.width = attributes.width;
    placement.height = attributes.height;
    return placement;
}

// What the screen shows over the window's rectangle: popups and dialogs on top included.
QImage GrabScreen(Display* display, const Placement& placement) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), placement.x, placement.y,
                              static_cast<unsigned>(placement.width), static_cast<unsigned>(placement.height),
                              AllPlanes, ZPixmap);
    if (!image) Fail("cannot read the screen");
    QImage result(placement.width, placement.height, QImage::Format_RGB32);
    // The usual 24-bit screen is laid out as QImage's: rows are copied whole,
    // fast enough to sample an effect every few milliseconds.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                        image->blue_mask == 0xFF;
    for (int y = 0; y < placement.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        if (direct) {
            std::memcpy(line, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(placement.width) * 4);
            for (int x = 0; x < placement.width; ++x) line[x] |= 0xFF000000;
            continue;
        }
        for (int x = 0; x < placement.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(static_cast<int>((pixel & image->red_mask) >> 16),
                           static_cast<int>((pixel & image->green_mask) >> 8),
                           static_cast<int>(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return result;
}

// The client area under the menu bar.
QImage GrabClientArea(Display* display, Window window) {
    const Placement placement = PlacementOf(display, window);
    if (placement.width != kClientWidth || placement.height <= kClientHeight)
        Fail("the window is " + std::to_string(placement.width) + "x" + std::to_string(placement.height) +
             ", not 626 wide over a 448 high client area");
    const QImage whole = GrabScreen(display, placement);
    return whole.copy(0, placement.height - kClientHeight, kClientWidth, kClientHeight);
}

struct Picture {
    std::string token;  // the card code, or "back"
    QImage image;
};

std::vector<Picture> LoadPictures(const std::string& folder) {
    std::vector<Picture> pictures;
    auto load = [&](const std::string& token) {
        QImage image(QString::fromStdString(folder + "/" + token + ".bmp"));
        if (image.isNull()) Fail("cannot read the picture " + token + ".bmp");
        if (image.width() != kCardWidth || image.height() != kCardHeight) Fail(token + ".bmp is not 80 x 123");
        pictures.push_back({token, image.convertToFormat(QImage::Format_RGB32)});
    };
    for (int rank = 1; rank <= 13; ++rank)
        for (int suit = 1; suit <= 4; ++suit) load(std::to_string(10 * rank + suit));
    load("back");
    return pictures;
}

// Whether the screen shows the left `visibleWidth` columns of the picture at (left, top), exactly.
bool ShowsPicture(const QImage& screen, int left, int top, int visibleWidth, const QImage& picture) {
    if (left < 0 || top < 0 || left + visibleWidth > screen.width() || top + kCardHeight > screen.height())
        return false;
    for (int y = 0; y < kCardHeight; ++y) {
        const auto* shown = reinterpret_cast<const QRgb*>(screen.constScanLine(top + y)) + left;
        const auto* drawn = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < visibleWidth; ++x)
            if ((shown[x] & 0xFFFFFF) != (drawn[x] & 0xFFFFFF)) return false;
    }
    return true;
}

// The one picture shown there, or nothing when none or more than one fits.
std::optional<std::string> PictureAt(const QImage& screen, int left, int top, int visibleWidth,
                                     const std::vector<Picture>& pictures) {
    std::optional<std::string> found;
    for (const Picture& picture : pictures) {
        if (!ShowsPicture(screen, left, top, visibleWidth, picture.image)) continue;
        if (found) return std::nullopt;
        found = picture.token;
    }
    return found;
}

int RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5) return static_cast<int>(floor) + 1;
    if (fraction < 0.5) return static_cast<int>(floor);
    return static_cast<int>(floor) % 2 == 0 ? static_cast<int>(floor) : static_cast<int>(floor) + 1;
}

// The lefts of a Black Jack row of n cards, within Panel2.
std::vector<int> RowLefts(int n) {
    const int spacing = n <= 6 ? 90 : 35;
    const int left = RoundHalfEven(kBlackJackTableWidth / 2.0 - spacing * n / 2.0 - 25);
    std::vector<int> lefts;
    for (int i = 0; i < n; ++i) lefts.push_back(left + i * spacing);
    return lefts;
}

// The faces of a row at rest: the count is the longest whose every place shows a card face.
std::optional<std::vector<std::string>> ReadRow(const QImage& screen, int top, const std::vector<Picture>& faces) {
    // Longest first: the middle card of three lies where a lone card would.
    for (int n = kLongestRow; n >= 1; --n) {
        const std::vector<int> lefts = RowLefts(n);
        const int spacing = n <= 6 ? 90 : 35;
        std::vector<std::string> row;
        for (int i = 0; i < n; ++i) {
            const int visible = i + 1 < n ? std::min(kCardWidth, spacing) : kCardWidth;
            const auto card = PictureAt(screen, kPanel2Left + lefts[static_cast<std::size_t>(i)], kPanel2Top + top,
                                        visible, faces);
            if (!card) break;
            row.push_back(*card);
        }
        if (static_cast<int>(row.size()) == n) return row;
    }
    return std::nullopt;
}

int Probe(int argc, char** argv) {
    if (argc != 4) Usage();
    const std::string what = argv[1];
    Display* display = OpenDisplay();
    const QImage screen = GrabClientArea(display, ParseWindow(argv[2]));
    XCloseDisplay(display);
    std::vector<Picture> pictures = LoadPictures(argv[3]);
    if (what == "deck") {
        const bool shown = ShowsPicture(screen, kPanel2Left + kDeckLeft, kPanel2Top + kDeckTop, kCardWidth,
                                        pictures.back().image);
        std::printf("%s\n", shown ? "yes" : "no");
        return 0;
    }
    if (what == "poker") {
        std::string line;
        for (int left : kPokerLefts) {
            std::string token = "?";
            if (const auto card = PictureAt(screen, left, kPokerRowTop, kCardWidth, pictures)) {
                token = *card;
            } else if (const auto raised = PictureAt(screen, left, kMarkedCardTop, kCardWidth, pictures)) {
                token = *raised + "^";
            }
            line += (line.empty() ? "" : " ") + token;
        }
        std::printf("%s\n", line.c_str());
        return 0;
    }
    pictures.pop_back();  // a card at rest in a row shows its face
    const auto dealer = ReadRow(screen, kDealerRowTop, pictures);
    const auto player = ReadRow(screen, kPlayerRowTop, pictures);
    if (!dealer || !player) {
        std::printf("none\n");
        return 0;
    }
    std::string line = "dealer";
    for (const auto& card : *dealer) line += " " + card;
    line += "|player";
    for (const auto& card : *player) line += " " + card;
    std::printf("%s\n", line.c_str());
    return 0;
}

int Shot(int argc, char** argv) {
    if (argc != 4) Usage();
    Display* display = OpenDisplay();
    Placement placement = PlacementOf(display, ParseWindow(argv[2]));
    // Room for menus and boxes that stand out of the window.
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    placement.x = std::max(0, placement.x - 40);
    placement.y = std::max(0, placement.y - 40);
    placement.width = std::min(screenWidth - placement.x, placement.width + 80);
    placement.height = std::min(screenHeight - placement.y, placement.height + 80);
    const QImage image = GrabScreen(display, placement);
    XCloseDisplay(display);
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) Fail("cannot write the screenshot");
    return 0;
}

// A fingerprint of a rectangle of the window (menu bar included), to tell two looks apart.
int Fingerprint(int argc, char** argv) {
    if (argc != 7) Usage();
    Display* display = OpenDisplay();
    Placement placement = PlacementOf(display, ParseWindow(argv[2]));
    placement.x += std::atoi(argv[3]);
    placement.y += std::atoi(argv[4]);
    placement.width = std::atoi(argv[5]);
    placement.height = std::atoi(argv[6]);
    const QImage image = GrabScreen(display, placement);
    XCloseDisplay(display);
    unsigned long long hash = 14695981039346656037ULL;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) hash = (hash ^ (image.pixel(x, y) & 0xFFFFFF)) * 1099511628211ULL;
    std::printf("%016llx\n", hash);
    return 0;
}

// What a window manager sends when the user closes a window.
int Close(int argc, char** argv) {
    if (argc != 3) Usage();
    Display* display = OpenDisplay();
    const Window window = ParseWindow(argv[2]);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event)) Fail("cannot send WM_DELETE_WINDOW");
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

int IconName(int argc, char** argv) {
    if (argc != 3) Usage();
    Display* display = OpenDisplay();
    const Window window = ParseWindow(argv[2]);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, "_NET_WM_ICON_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const int status = XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &items, &after, &data);
    if (status == Success && data != nullptr && format == 8)
        std::printf("%.*s\n", static_cast<int>(items), reinterpret_cast<const char*>(data));
    else
        std::printf("\n");
    if (data != nullptr) XFree(data);
    XCloseDisplay(display);
    return 0;
}

// xdotool types characters outside the keyboard map by rebinding one key for
// each of them in turn, which the program can read before its keymap has
// caught up. Binding every character to its own free key once, up front,
// leaves nothing to race.
int BindKeys(int argc, char** argv) {
    if (argc != 3) Usage();
    const std::u32string text = QString::fromUtf8(argv[2]).toStdU32String();
    Display* display = OpenDisplay();
    int lowest = 0;
    int highest = 0;
    XDisplayKeycodes(display, &lowest, &highest);
    int perKey = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(lowest), highest - lowest + 1, &perKey);
    std::vector<int> freeKeys;
    for (int code = highest; code >= lowest; --code) {
        const KeySym* syms = map + (code - lowest) * perKey;
        if (std::all_of(syms, syms + perKey, [](KeySym sym) { return sym == NoSymbol; })) freeKeys.push_back(code);
    }
    XFree(map);
    std::map<char32_t, KeySym> bound;
    std::string names;
    for (char32_t ch : text) {
        const KeySym sym = ch < 0x100 ? static_cast<KeySym>(ch) : static_cast<KeySym>(0x01000000 | ch);
        if (!bound.count(ch) && XKeysymToKeycode(display, sym) == 0) {
            if (freeKeys.empty()) Fail("no free key left to bind");
            KeySym syms[2] = {sym, sym};
            XChangeKeyboardMapping(display, freeKeys.back(), 2, syms, 1);
            freeKeys.pop_back();
        }
        bound[ch] = sym;
        // libX11 allocates the names of Unicode keysyms and never frees them: spell those ourselves.
        char unicodeName[16];
        std::snprintf(unicodeName, sizeof unicodeName, "U%04X", static_cast<unsigned>(ch));
        names += (names.empty() ? "" : " ") + std::string(ch < 0x100 ? XKeysymToString(sym) : unicodeName);
    }
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("%s\n", names.c_str());
    return 0;
}

int Rank(int code) { return code / 10; }
int Suit(int code) { return code % 10; }

// The Jacks or Better multiplier, worked out from rank counts rather than
// the program's counters: ace high only.
int PokerMultiplier(const std::vector<int>& codes) {
    std::map<int, int> counts;
    for (int code : codes) ++counts[Rank(code)];
    std::vector<int> sizes;
    for (const auto& [rank, count] : counts) sizes.push_back(count);
    std::sort(sizes.rbegin(), sizes.rend());
    const bool flush = std::all_of(codes.begin(), codes.end(), [&](int c) { return Suit(c) == Suit(codes[0]); });
    const int low = counts.begin()->first;
    const int high = counts.rbegin()->first;
    const bool straight = counts.size() == 5 && high - low == 4;
    if (straight && flush) return high == 13 ? 250 : 50;
    if (sizes[0] == 4) return 20;
    if (sizes[0] == 3 && sizes[1] == 2) return 7;
    if (flush) return 5;
    if (straight) return 4;
    if (sizes[0] == 3) return 3;
    if (sizes[0] == 2 && sizes[1] == 2) return 2;
    if (sizes[0] == 2) {
        for (const auto& [rank, count] : counts)
            if (count == 2 && rank >= 10) return 1;  // jacks (rank 10) and higher
    }
    return 0;
}

int PokerPay(int argc, char** argv) {
    if (argc != 7) Usage();
    std::vector<int> codes;
    for (int i = 2; i < 7; ++i) codes.push_back(std::atoi(argv[i]));
    for (int code : codes)
        if (Rank(code) < 1 || Rank(code) > 13 || Suit(code) < 1 || Suit(code) > 4) Fail("not a card code");
    std::printf("%d\n", PokerMultiplier(codes));
    return 0;
}

int Points(const std::vector<int>& codes) {
    int total = 0;
    bool ace = false;
    for (int code : codes) {
        const int rank = Rank(code);
        if (rank == 13) {
            ace = true;
            total += 1;
        } else {
            total += std::min(rank + 1, 10);
        }
    }
    return ace && total + 10 <= 21 ? total + 10 : total;
}

std::vector<int> Codes(const std::string& words) {
    std::istringstream in(words);
    std::vector<int> codes;
    for (int code = 0; in >> code;) codes.push_back(code);
    return codes;
}

// What the settlement adds for a game played by "Игра" and, unless the first
// two cards were a black jack, "Хватит!" at once. It also checks that the
// dealer drew exactly as the house rules say.
int BlackJackPay(int argc, char** argv) {
    if (argc != 4) Usage();
    const int bet = std::atoi(argv[2]);
    const std::string table = argv[3];
    const auto bar = table.find("|player");
    if (table.rfind("dealer", 0) != 0 || bar == std::string::npos) Fail("not a table: " + table);
    const std::vector<int> dealer = Codes(table.substr(6, bar - 6));
    const std::vector<int> player = Codes(table.substr(bar + 7));
    if (dealer.empty() || player.size() < 2) Fail("a player holds two cards at least: " + table);
    const int playerPoints = Points(player);
    const int dealerFirst = Points({dealer[0]});
    if (playerPoints > 21) {
        // A bust loses at once: the dealer never drew.
        if (dealer.size() != 1) Fail("the dealer drew against a bust: " + table);
        std::printf("0\n");
        return 0;
    }
    if (playerPoints == 21 && player.size() == 2) {
        const std::size_t expected = dealerFirst >= 10 ? 2 : 1;
        if (dealer.size() != expected) Fail("a player's black jack against " + std::to_string(dealerFirst) +
                                            " deals the dealer " + std::to_string(expected) + " card(s)");
        const bool dealerBlackJack = dealer.size() == 2 && Points(dealer) == 21;
        std::printf("%d\n", dealerBlackJack ? bet : bet + RoundHalfEven(bet * 1.5));
        return 0;
    }
    for (std::size_t n = 1; n < dealer.size(); ++n)
        if (Points({dealer.begin(), dealer.begin() + static_cast<long>(n)}) >= 17)
            Fail("the dealer drew on 17 or more: " + table);
    const int dealerPoints = Points(dealer);
    if (dealerPoints < 17) Fail("the dealer stood below 17: " + table);
    // The dealer's black jack beats a 21 of three cards too.
    if (dealer.size() == 2 && dealerPoints == 21) {
        std::printf("0\n");
        return 0;
    }
    if (dealerPoints > 21 || playerPoints > dealerPoints) {
        std::printf("%d\n", 2 * bet);
    } else if (dealerPoints > playerPoints) {
        std::printf("0\n");
    } else {
        std::printf("%d\n", bet);
    }
    return 0;
}


// ---- watching the screen while an effect runs ---------------------------------

using Clock = std::chrono::steady_clock;

// Grabs one rectangle of the client area again and again, fast enough to see
// every step of an effect paced in milliseconds.
class ClientSampler {
public:
    ClientSampler(Window window, QRect rect) : display_(OpenDisplay()), rect_(rect) {
        const Placement placement = PlacementOf(display_, window);
        if (placement.width != kClientWidth || placement.height <= kClientHeight) Fail("not the main window");
        originX_ = placement.x + rect.x();
        originY_ = placement.y + placement.height - kClientHeight + rect.y();
    }
    ~ClientSampler() { XCloseDisplay(display_); }
    ClientSampler(const ClientSampler&) = delete;
    ClientSampler& operator=(const ClientSampler&) = delete;

    // The rectangle as it stands now, in its own coordinates.
    QImage Grab() const { return GrabScreen(display_, {originX_, originY_, rect_.width(), rect_.height()}); }

private:
    Display* display_;
    QRect rect_;
    int originX_ = 0;
    int originY_ = 0;
};

// Calls look(frame, milliseconds since the start) for every grab until `seconds` have passed.
template <class F>
int Watch(const ClientSampler& sampler, double seconds, F look) {
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    int frames = 0;
    for (auto now = start; now < end; now = Clock::now()) {
        look(sampler.Grab(), std::chrono::duration<double, std::milli>(now - start).count());
        ++frames;
        // Leave the X server room to serve the program too.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return frames;
}

int CountPixels(const QImage& image, QRect rect, bool (*matches)(QRgb)) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x) count += matches(line[x]) ? 1 : 0;
    }
    return count;
}

// Where a pay row's name stands on the poker table, rows 1..9.
QRect PayNameRect(int row) {
    static constexpr std::array<std::pair<int, int>, 10> kPlaces = {{
        {0, 0}, {312, 160}, {312, 136}, {312, 112}, {312, 88}, {312, 64}, {48, 136}, {48, 112}, {48, 88}, {48, 64},
    }};
    const auto [left, top] = kPlaces[static_cast<std::size_t>(row)];
    return {left, top, 177, 25};
}

// The pay table's names are maroon; nothing else near them is.
bool IsMaroonInk(QRgb pixel) { return qRed(pixel) > 0x60 && qGreen(pixel) < 0x30 && qBlue(pixel) < 0x30; }
bool IsMoneyGreen(QRgb pixel) { return (pixel & 0xFFFFFF) == 0xC0DCC0; }

int Blink(int argc, char** argv) {
    if (argc != 5) Usage();
    const int row = std::atoi(argv[3]);
    if (row < 1 || row > 9) Usage();
    const ClientSampler sampler(ParseWindow(argv[2]), PayNameRect(row));
    // Runs of one look: shown or hidden, with when they began.
    std::vector<std::pair<bool, double>> runs;
    double last = 0;
    Watch(sampler, std::atof(argv[4]), [&](const QImage& frame, double ms) {
        const bool shown = CountPixels(frame, frame.rect(), IsMaroonInk) >= 10;
        if (runs.empty() || runs.back().first != shown) runs.emplace_back(shown, ms);
        last = ms;
    });
    std::string line;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const double end = i + 1 < runs.size() ? runs[i + 1].second : last;
        line += (line.empty() ? "" : " ") + std::string(runs[i].first ? "shown " : "hidden ") +
                std::to_string(static_cast<int>(end - runs[i].second));
    }
    std::printf("%s\n", line.c_str());
    return 0;
}

// The places a card takes on its way from the deck to the n-th place of a row,
// stepped as the table steps it; the deck's own place and the landing are left out.
std::set<std::pair<int, int>> FlightPlaces(int n, bool dealer) {
    const int target = RowLefts(n).back();
    const int rowTop = dealer ? kDealerRowTop : kPlayerRowTop;
    std::set<std::pair<int, int>> places;
    int left = kDeckLeft;
    int top = kDeckTop;
    for (int x = kDeckLeft, y = kDeckTop; x > target || (dealer ? y > rowTop : y < rowTop);) {
        if (x > target) {
            left = x;
            x -= 15;
        }
        if (dealer ? y > rowTop : y < rowTop) {
            top = y;
            y += dealer ? -15 : 15;
        }
        places.emplace(left, top);
    }
    places.erase({kDeckLeft, kDeckTop});
    return places;
}

int WatchBlackJack(int argc, char** argv) {
    if (argc != 5) Usage();
    const QImage back = LoadPictures(argv[3]).back().image;
    // The table, less the score column on its left that no card crosses.
    const QRect area(kPanel2Left + 60, kPanel2Top, kBlackJackTableWidth - 60, kClientHeight - 2 * kPanel2Top);
    const ClientSampler sampler(ParseWindow(argv[2]), area);
    std::set<std::pair<int, int>> candidates;
    for (int n = 1; n <= 4; ++n)
        for (bool dealer : {false, true}) candidates.merge(FlightPlaces(n, dealer));
    const QRect banner(kPanel2Left + 80 - area.x(), kPanel2Top + 104 - area.y(), 465, 65);
    std::set<std::pair<int, int>> seen;
    double bannerSince = -1;
    double longestBanner = 0;
    const int frames = Watch(sampler, std::atof(argv[4]), [&](const QImage& frame, double ms) {
        for (const auto& [left, top] : candidates)
            if (ShowsPicture(frame, kPanel2Left + left - area.x(), kPanel2Top + top - area.y(), kCardWidth, back))
                seen.emplace(left, top);
        const bool bannerShown = CountPixels(frame, banner, IsMoneyGreen) > banner.width() * banner.height() / 2;
        if (bannerShown && bannerSince < 0) bannerSince = ms;
        if (!bannerShown) bannerSince = -1;
        if (bannerSince >= 0) longestBanner = std::max(longestBanner, ms - bannerSince);
    });
    std::printf("frames %d\nflight %zu\nbanner %d\n", frames, seen.size(), static_cast<int>(longestBanner));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) Usage();
    const std::string command = argv[1];
    if (command == "deck" || command == "poker" || command == "blackjack") return Probe(argc, argv);
    if (command == "shot") return Shot(argc, argv);
    if (command == "region") return Fingerprint(argc, argv);
    if (command == "close") return Close(argc, argv);
    if (command == "icon-name") return IconName(argc, argv);
    if (command == "bindkeys") return BindKeys(argc, argv);
    if (command == "poker-pay") return PokerPay(argc, argv);
    if (command == "blackjack-pay") return BlackJackPay(argc, argv);
    if (command == "blink") return Blink(argc, argv);
    if (command == "watch-blackjack") return WatchBlackJack(argc, argv);
    if (command == "points") {
        std::vector<int> codes;
        for (int i = 2; i < argc; ++i) codes.push_back(std::atoi(argv[i]));
        std::printf("%d\n", Points(codes));
        return 0;
    }
    Usage();
}
