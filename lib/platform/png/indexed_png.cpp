#include "indexed_png.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

namespace fenwin {

namespace {

// [SECTION] Bits

// Deflate's bits, least significant first, gathered in a 64-bit word and stored 32 at a
// time.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : m_out(out) {}
    // Appends the low `count` bits of `bits` (count <= 32).
    void put(std::uint64_t bits, int count) {
        m_word |= bits << m_count;
        m_count += count;
        if (m_count >= 32) {
            if (m_out.size() - m_used < 4) m_out.resize(2 * m_out.size() + 64);
            const std::uint32_t low = std::uint32_t(m_word);
            std::uint8_t bytes[4] = {std::uint8_t(low), std::uint8_t(low >> 8),
                                     std::uint8_t(low >> 16), std::uint8_t(low >> 24)};
            std::memcpy(m_out.data() + m_used, bytes, 4);
            m_used += 4;
            m_word >>= 32;
            m_count -= 32;
        }
    }
    // The last bits, padded to a byte; the buffer cut to what was written.
    void flush() {
        m_out.resize(m_used);
        for (; m_count > 0; m_count -= 8, m_word >>= 8) m_out.push_back(std::uint8_t(m_word));
        m_count = 0;
        m_word = 0;
        m_used = m_out.size();
    }
    void start_at(std::size_t used) { m_used = used; }

private:
    std::vector<std::uint8_t>& m_out;
    std::size_t m_used = 0;
    std::uint64_t m_word = 0;
    int m_count = 0;
};

// A Huffman code as deflate sends it: most significant bit first, so reversed here.
constexpr std::uint32_t reversed_code(std::uint32_t code, int length) {
    std::uint32_t r = 0;
    for (int k = 0; k < length; ++k) r |= ((code >> k) & 1u) << (length - 1 - k);
    return r;
}

struct Code {
    std::uint32_t bits;
    int count;
};

// Length codes 257-285: base lengths and extra bits.
constexpr int length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance codes 0-29 (5-bit fixed codes): base distances and extra bits.
constexpr int distance_base[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// [SECTION] Adler-32 by rows

constexpr std::uint32_t adler_base = 65521;

// Adler-32 of the uncompressed stream, a row at a time from sums the coder makes of its
// runs. The sums are reduced only when they grow large (a division per row would cost
// more than a short row's other work).
struct Adler {
    std::uint64_t a = 1, b = 0;
    // A block of n bytes whose sum is `sum` and whose weighted sum, each byte times the
    // count of bytes from it to the end, is `weighted` (both modulo 65521):
    // a' = a + sum, b' = b + n a + weighted. With a < 2^25 before, n a < 2^41, so b stays
    // far below 2^64 until it is reduced.
    void block(std::uint64_t n, std::uint64_t sum, std::uint64_t weighted) {
        b += (n % adler_base) * a + weighted;
        a += sum;
        if (b >= limit || a >= limit_a) reduce();
    }
    std::uint32_t value() {
        reduce();
        return std::uint32_t(b << 16 | a);
    }

private:
    static constexpr std::uint64_t limit = std::uint64_t(1) << 40, limit_a = 1 << 24;
    void reduce() {
        a %= adler_base;
        b %= adler_base;
    }
};

// [SECTION] The coder

// Huffman code lengths for symbols of the given frequencies, none longer than `limit`:
// the lengths of a Huffman tree, the frequencies halved (keeping every used symbol) until
// the tree is shallow enough. An alphabet with fewer than two symbols in use gets two codes
// of one bit, so that every code is complete.
std::vector<std::uint8_t> code_lengths(const std::vector<std::uint64_t>& frequencies, int limit) {
    const std::size_t n = frequencies.size();
    std::vector<std::uint8_t> lengths(n, 0);
    std::vector<std::uint64_t> f = frequencies;
    std::size_t used = 0;
    for (std::uint64_t v : f) used += v != 0;
    if (used < 2) {
        std::size_t marked = 0;
        for (std::size_t k = 0; k < n && marked < 2; ++k)
            if (f[k] != 0 || used + marked < 2) lengths[k] = 1, marked += f[k] == 0;
        // The used symbol (if any) and the first unused ones until there are two.
        std::size_t ones = 0;
        for (std::uint8_t l : lengths) ones += l;
        for (std::size_t k = 0; k < n && ones > 2; ++k)
            if (lengths[k] && f[k] == 0) lengths[k] = 0, --ones;
        return lengths;
    }
    for (;;) {
        // Nodes 0 .. n-1 are the symbols, the others the joins; parent[] gives the tree.
        using Entry = std::pair<std::uint64_t, std::size_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        std::vector<std::size_t> parent(2 * n, 0);
        for (std::size_t k = 0; k < n; ++k)
            if (f[k]) queue.push({f[k], k});
        std::size_t next = n;
        while (queue.size() > 1) {
            Entry a = queue.top();
            queue.pop();
            Entry b = queue.top();
            queue.pop();
            parent[a.second] = parent[b.second] = next;
            queue.push({a.first + b.first, next++});
        }
        const std::size_t root = next - 1;
        int deepest = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (!f[k]) continue;
            int depth = 0;
            for (std::size_t node = k; node != root; node = parent[node]) ++depth;
            lengths[k] = std::uint8_t(depth);
            deepest = std::max(deepest, depth);
        }
        if (deepest <= limit) return lengths;
        for (std::uint64_t& v : f)
            if (v) v = (v >> 1) | 1;
    }
}

// Canonical codes of the lengths (RFC 1951, 3.2.2), reversed for the bit stream.
std::vector<Code> canonical_codes(const std::vector<std::uint8_t>& lengths) {
    int counts[16] = {};
    for (std::uint8_t l : lengths) ++counts[l];
    counts[0] = 0;
    std::uint32_t next[16] = {};
    std::uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + std::uint32_t(counts[bits - 1])) << 1;
        next[bits] = code;
    }
    std::vector<Code> out(lengths.size(), Code{0, 0});
    for (std::size_t k = 0; k < lengths.size(); ++k)
        if (lengths[k]) out[k] = {reversed_code(next[lengths[k]]++, lengths[k]), lengths[k]};
    return out;
}

// The symbol of a match length (257 + k) and of a distance (k), with their extra bits.
struct Coded {
    int symbol;
    std::uint32_t extra;
    int extra_bits;
};
// The length code (0-28) of each match length 3-258, looked up once per match.
constexpr auto length_codes = [] {
    std::array<std::uint8_t, 259> codes{};
    for (int length = 3, k = 0; length <= 258; ++length) {
        while (k < 28 && length_base[k + 1] <= length) ++k;
        codes[std::size_t(length)] = std::uint8_t(k);
    }
    return codes;
}();
Coded length_symbol(int length) {
    const int k = length_codes[std::size_t(length)];
    return {257 + k, std::uint32_t(length - length_base[k]), length_extra[k]};
}
Coded distance_symbol(int distance) {
    int k = 29;
    while (distance_base[k] > distance) --k;
    return {k, std::uint32_t(distance - distance_base[k]), distance_extra[k]};
}

// The coder's tokens, kept from one picture to the next on the same thread so that each
// picture does not fault in fresh pages for them (a large picture's are let go).
class Tokens {
public:
    // Room for `more` tokens past the end.
    void reserve_more(std::size_t more) {
        if (m_size + more <= m_capacity) return;
        const std::size_t capacity = std::max(2 * m_capacity, m_size + more + 4096);
        std::unique_ptr<std::uint32_t[]> grown(new std::uint32_t[capacity]);
        if (m_size) std::memcpy(grown.get(), m_data.get(), m_size * sizeof(std::uint32_t));
        m_data = std::move(grown);
        m_capacity = capacity;
    }
    // Within the room reserved.
    void push(std::uint32_t token) { m_data[m_size++] = token; }
    // The room past the end, and taking k tokens of it.
    std::uint32_t* tail() { return m_data.get() + m_size; }
    void advance(std::size_t k) { m_size += k; }
    const std::uint32_t* begin() const { return m_data.get(); }
    const std::uint32_t* end() const { return m_data.get() + m_size; }
    // Empty again; the room is kept unless it is large.
    void clear() {
        m_size = 0;
        if (m_capacity > kept) m_data.reset(), m_capacity = 0;
    }

private:
    static constexpr std::size_t kept = std::size_t(1) << 20;
    std::unique_ptr<std::uint32_t[]> m_data;
    std::size_t m_size = 0, m_capacity = 0;
};

// The thread's tokens, looked up once per picture (not at every token, as an inlined
// thread-local would be in a shared library).
[[gnu::noinline]] Tokens& thread_tokens() {
    thread_local Tokens tokens;
    return tokens;
}

// The picture's runs as deflate tokens (literals and matches), then one block with codes
// made for them: plots use few indices and few match lengths, so their own Huffman codes
// pack them about as small as zlib does.
class RunCoder {
public:
    // Codes into out from byte `used` on.
    RunCoder(std::vector<std::uint8_t>& out, std::size_t used, Tokens& tokens)
        : m_bits(out), m_tokens(tokens) {
        m_bits.start_at(used);
        m_tokens.clear();
    }
    ~RunCoder() { m_tokens.clear(); }
    // Room for the tokens of the next n bytes: at most one a byte, or a match per 256 bytes
    // and two more when they repeat; and the two slots past them a run writes.
    void reserve(std::size_t n) { m_tokens.reserve_more(n + 4); }

    void start() {}
    // n copies of v; `previous` is the byte before them in the stream (-1 at the start).
    // Runs of plots are of every length, long and short mixed, so their tokens are made
    // without a branch on the length: three slots written, as many kept as the run needs.
    void run(std::uint8_t v, std::size_t n, int previous) {
        if (n == 0) return;
        const std::size_t lit = previous != v; // the first byte as a literal
        const std::size_t rest = n - lit;
        if (rest > 258) {
            if (lit) literal(v);
            matches(rest, 1);
            return;
        }
        // rest <= 2: literals only; else a match of rest at distance 1 (symbol 0).
        const bool match = rest >= 3;
        std::uint32_t* at = m_tokens.tail();
        at[0] = at[1] = at[2] = v;
        at[lit] = match ? std::uint32_t(rest) << 16 | 1u : v;
        const std::size_t count = match ? lit + 1 : lit + rest;
        m_tokens.advance(count);
        m_literal_counts[v] += match ? lit : count;
        m_literal_counts[257 + std::size_t(length_codes[rest])] += match;
        m_distance_counts[0] += match;
    }
    // n >= 3 bytes equal to those `distance` bytes back.
    void copy(std::size_t n, int distance) { matches(n, distance); }
    // One byte as it is.
    void byte(std::uint8_t v) { literal(v); }
    void finish();

private:
    // A literal v as v, a match as length << 16 | distance (length >= 3, so >= 0x30000).
    // The symbols are counted as the tokens come, for the codes made at the end.
    void literal(std::uint8_t v) {
        m_tokens.push(v);
        ++m_literal_counts[v];
    }
    // n >= 3 bytes as matches of 3 to 258 bytes at one distance: 258 at a time, the one
    // before the last shortened when the last would be under 3.
    void matches(std::size_t n, int distance) {
        if (distance != m_last_distance) {
            m_last_distance = distance;
            m_last_distance_symbol = std::size_t(distance_symbol(distance).symbol);
        }
        while (n > 0) {
            std::size_t length = n <= 258 ? n : (n - 258 < 3 ? n - 3 : 258);
            m_tokens.push(std::uint32_t(length) << 16 | std::uint32_t(distance));
            ++m_literal_counts[257 + std::size_t(length_codes[length])];
            ++m_distance_counts[m_last_distance_symbol];
            n -= length;
        }
    }
    void put(const Code& c) { m_bits.put(c.bits, c.count); }

    BitWriter m_bits;
    Tokens& m_tokens;
    std::vector<std::uint64_t> m_literal_counts = std::vector<std::uint64_t>(286, 0);
    std::vector<std::uint64_t> m_distance_counts = std::vector<std::uint64_t>(30, 0);
    int m_last_distance = 0; // of the last match, whose distance symbol is kept
    std::size_t m_last_distance_symbol = 0;
};

void RunCoder::finish() {
    m_literal_counts[256] = 1; // the end of the block
    const std::vector<std::uint8_t> literal_lengths = code_lengths(m_literal_counts, 15);
    const std::vector<std::uint8_t> distance_lengths = code_lengths(m_distance_counts, 15);
    std::size_t literals = 286, distances = 30;
    while (literals > 257 && literal_lengths[literals - 1] == 0) --literals;
    while (distances > 1 && distance_lengths[distances - 1] == 0) --distances;

    // The lengths of both codes in one sequence, run-length coded: 16 repeats the last
    // length 3-6 times, 17 and 18 give 3-10 and 11-138 zeros.
    std::vector<std::uint8_t> sequence(literal_lengths.begin(),
                                       literal_lengths.begin() + long(literals));
    sequence.insert(sequence.end(), distance_lengths.begin(),
                    distance_lengths.begin() + long(distances));
    struct LengthToken {
        int symbol;
        std::uint32_t extra;
        int extra_bits;
    };
    std::vector<LengthToken> length_tokens;
    for (std::size_t i = 0; i < sequence.size();) {
        const std::uint8_t v = sequence[i];
        std::size_t run = 1;
        while (i + run < sequence.size() && sequence[i + run] == v) ++run;
        i += run;
        if (v == 0) {
            while (run >= 11) {
                std::size_t r = std::min<std::size_t>(run, 138);
                length_tokens.push_back({18, std::uint32_t(r - 11), 7});
                run -= r;
            }
            if (run >= 3) {
                length_tokens.push_back({17, std::uint32_t(run - 3), 3});
                run = 0;
            }
        } else {
            length_tokens.push_back({v, 0, 0});
            --run;
            while (run >= 3) {
                std::size_t r = std::min<std::size_t>(run, 6);
                length_tokens.push_back({16, std::uint32_t(r - 3), 2});
                run -= r;
            }
        }
        for (; run > 0; --run) length_tokens.push_back({v, 0, 0});
    }
    std::vector<std::uint64_t> length_counts(19, 0);
    for (const LengthToken& t : length_tokens) ++length_counts[std::size_t(t.symbol)];
    const std::vector<std::uint8_t> length_lengths = code_lengths(length_counts, 7);
    static constexpr int order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                      11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::size_t lengths_sent = 19;
    while (lengths_sent > 4 && length_lengths[std::size_t(order[lengths_sent - 1])] == 0)
        --lengths_sent;

    // The block header: last block, dynamic codes; the counts; the code of the lengths.
    m_bits.put(0b101, 3);
    m_bits.put(literals - 257, 5);
    m_bits.put(distances - 1, 5);
    m_bits.put(lengths_sent - 4, 4);
    for (std::size_t k = 0; k < lengths_sent; ++k)
        m_bits.put(length_lengths[std::size_t(order[k])], 3);
    const std::vector<Code> length_codes = canonical_codes(length_lengths);
    for (const LengthToken& t : length_tokens) {
        put(length_codes[std::size_t(t.symbol)]);
        if (t.extra_bits) m_bits.put(t.extra, t.extra_bits);
    }

    // The tokens, then the end of the block.
    const std::vector<Code> literal_codes = canonical_codes(literal_lengths);
    const std::vector<Code> distance_codes = canonical_codes(distance_lengths);
    auto distance_code = [&](int d) {
        const Coded c = distance_symbol(d);
        const Code& code = distance_codes[std::size_t(c.symbol)];
        return Code{code.bits | c.extra << code.count, code.count + c.extra_bits};
    };
    // Each match length with its extra bits, and the same followed by the code of distance
    // 1 (the runs), sent as one when it fits in 32 bits.
    Code length_of[259] = {}, length_and_one[259] = {};
    const Code one = distance_code(1);
    for (int n = 3; n <= 258; ++n) {
        Coded l = length_symbol(n);
        const Code& c = literal_codes[std::size_t(l.symbol)];
        length_of[n] = {c.bits | l.extra << c.count, c.count + l.extra_bits};
        length_and_one[n] = length_of[n].count + one.count <= 32
                                ? Code{length_of[n].bits | one.bits << length_of[n].count,
                                       length_of[n].count + one.count}
                                : Code{0, 0};
    }
    int last_distance = 0;
    Code distance_code_of_last{0, 0};
    for (std::uint32_t token : m_tokens) {
        if (token < 256) {
            put(literal_codes[token]);
            continue;
        }
        const std::uint32_t length = token >> 16;
        const int d = int(token & 0xFFFF);
        if (d == 1 && length_and_one[length].count != 0) {
            put(length_and_one[length]);
            continue;
        }
        put(length_of[length]);
        if (d != last_distance) {
            distance_code_of_last = distance_code(d);
            last_distance = d;
        }
        put(distance_code_of_last);
    }
    put(literal_codes[256]);
    m_bits.flush();
}

// The colours of the picture as they are met, and each one's index: a table of 512 slots
// (colour + 1, 0 for an empty slot), looked up once per run of equal pixels.
class ColorIndex {
public:
    // The index of the colour; -1 when it would be the 257th.
    int index_of(std::uint32_t pixel) {
        const std::uint32_t key = (pixel & 0xffffff) + 1;
        if (key == m_last_key) return m_last_index;
        std::size_t slot = (key * 2654435761u) >> 23;
        while (m_keys[slot] != 0 && m_keys[slot] != key) slot = (slot + 1) % slots;
        if (m_keys[slot] == 0) {
            if (m_count == 256) return -1;
            m_keys[slot] = key;
            m_values[slot] = std::uint8_t(m_count);
            m_colors[m_count++] = {red(pixel), green(pixel), blue(pixel)};
        }
        m_last_key = key;
        m_last_index = m_values[slot];
        return m_last_index;
    }
    const Rgb* colors() const { return m_colors; }
    int count() const { return m_count; }

private:
    static constexpr std::size_t slots = 512;
    std::uint32_t m_keys[slots] = {};
    std::uint8_t m_values[slots] = {};
    Rgb m_colors[256] = {};
    int m_count = 0;
    std::uint32_t m_last_key = 0;
    int m_last_index = 0;
};

// The end of the run of pixels equal to row[x], from x + 1 on: four at a time, then one.
std::size_t run_end(const std::uint32_t* row, std::size_t x, std::size_t width) {
    const std::uint32_t p = row[x];
    std::size_t end = x + 1;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi32(int(p));
    for (; end + 4 <= width; end += 4) {
        __m128i equal =
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + end)), wanted);
        int mask = _mm_movemask_ps(_mm_castsi128_ps(equal));
        if (mask != 0xF) return end + std::size_t(__builtin_ctz(unsigned(~mask)));
    }
#endif
    while (end < width && row[end] == p) ++end;
    return end;
}

// The two header bytes of a zlib stream in `out`, which comes sized for a typical plot
// (the coder grows it when needed).
void begin_zlib(std::vector<std::uint8_t>& out) {
    if (out.size() < 2) out.resize(2);
    out[0] = 0x78; // deflate, 32 KiB window
    out[1] = 0x01; // no dictionary, fastest; (0x78 * 256 + 0x01) % 31 == 0
    out.resize(std::max<std::size_t>(out.size(), 64));
}

// The stream's last block and its check sum, high byte first.
void end_zlib(RunCoder& coder, Adler& adler, std::vector<std::uint8_t>& out) {
    coder.finish();
    const std::uint32_t check = adler.value();
    for (int k = 3; k >= 0; --k) out.push_back(std::uint8_t(check >> (8 * k)));
}

// The zlib stream of the picture's rows of indices, each row its filter byte (0, none)
// and its indices. A row of pixels equal to the one above goes as one copy from a row back;
// the others by runs. False when the picture has more than 256 colours.
bool compress_rows(const PixelRows& bitmap, ColorIndex& colors, std::vector<std::uint8_t>& out) {
    begin_zlib(out);
    RunCoder coder(out, 2, thread_tokens());
    coder.start();
    Adler adler;
    const std::size_t w = std::size_t(bitmap.width);
    const std::size_t stride = w + 1; // the row with its filter byte
    // A copy reaches one row back at most 32768 bytes, and is at least 3 long.
    const bool copies = stride >= 3 && stride <= 32768;
    std::uint64_t row_sum = 0, row_weighted = 0; // of the last row coded by runs
    int previous = -1;
    for (std::int32_t y = 0; y < bitmap.height; ++y) {
        const std::uint32_t* row = bitmap.row(y);
        coder.reserve(stride);
        if (copies && y > 0 && std::memcmp(row, bitmap.row(y - 1), w * sizeof *row) == 0) {
            coder.copy(stride, int(stride));
            adler.block(stride, row_sum, row_weighted);
            continue; // `previous` is the index of the last pixel, as for the row above
        }
        // The filter byte, then the runs of the row; the check sum takes the row whole.
        coder.run(0, 1, previous);
        previous = 0;
        row_sum = 0;
        row_weighted = 0; // the filter byte is 0
        for (std::size_t x = 0; x < w;) {
            const int index = colors.index_of(row[x]);
            if (index < 0) return false;
            const std::uint8_t v = std::uint8_t(index);
            const std::size_t end = run_end(row, x, w);
            const std::size_t n = end - x;
            coder.run(v, n, previous);
            // Index x of the row is byte x + 1 of the stream row: it weighs stride - 1 - x,
            // the count of bytes from it to the row's end.
            const std::uint64_t last = stride - end; // the weight of index end - 1
            // Sums of one row stay below 2^55 unreduced.
            row_sum += n * v;
            row_weighted += (2 * last + n - 1) * n / 2 * v;
            previous = v;
            x = end;
        }
        row_sum %= adler_base;
        row_weighted %= adler_base;
        adler.block(stride, row_sum, row_weighted);
    }
    end_zlib(coder, adler, out);
    return true;
}

// The zlib stream of the picture as RGB rows, each its filter byte (0, none) and three
// bytes a pixel, for pictures of more colors than a palette holds (anti-aliased ones): a
// run of n equal pixels goes as its first pixel and a copy of 3 (n - 1) bytes from 3 back,
// a row equal to the one above as a copy from a row back.
void compress_rgb_rows(const PixelRows& bitmap, std::vector<std::uint8_t>& out) {
    begin_zlib(out);
    RunCoder coder(out, 2, thread_tokens());
    Adler adler;
    const std::size_t w = std::size_t(bitmap.width);
    const std::size_t stride = 3 * w + 1;
    const bool copies = stride <= 32768;
    std::uint64_t row_sum = 0, row_weighted = 0; // of the last row coded by runs
    for (std::int32_t y = 0; y < bitmap.height; ++y) {
        const std::uint32_t* row = bitmap.row(y);
        coder.reserve(stride);
        if (copies && y > 0 && std::memcmp(row, bitmap.row(y - 1), w * sizeof *row) == 0) {
            coder.copy(stride, int(stride));
            adler.block(stride, row_sum, row_weighted);
            continue;
        }
        coder.byte(0);
        row_sum = 0;
        row_weighted = 0;
        for (std::size_t x = 0; x < w;) {
            const std::uint32_t p = row[x];
            const std::uint64_t r = red(p), g = green(p), b = blue(p);
            const std::size_t end = run_end(row, x, w);
            const std::uint64_t n = end - x;
            coder.byte(std::uint8_t(r));
            coder.byte(std::uint8_t(g));
            coder.byte(std::uint8_t(b));
            if (n > 1) coder.copy(3 * (n - 1), 3);
            // The run's red bytes weigh first, first - 3, ... (first: the count of bytes from
            // the run's first red byte to the row's end); green and blue one and two less.
            const std::uint64_t first = stride - 1 - 3 * x;
            const std::uint64_t steps = 3 * (n * (n - 1) / 2);
            row_sum += n * (r + g + b);
            row_weighted += r * (n * first - steps) + g * (n * (first - 1) - steps) +
                            b * (n * (first - 2) - steps);
            x = end;
        }
        row_sum %= adler_base;
        row_weighted %= adler_base;
        adler.block(stride, row_sum, row_weighted);
    }
    end_zlib(coder, adler, out);
}

// [SECTION] Chunks

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 3; k >= 0; --k) out.push_back(std::uint8_t(v >> (8 * k)));
}

// Length, type, data, CRC of type and data.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
           std::size_t size) {
    put32(out, std::uint32_t(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

} // namespace

bool write_png_rows(std::FILE* file, const PixelRows& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0) return false;
    ColorIndex colors;
    std::vector<std::uint8_t> data;
    data.resize(std::size_t(bitmap.width) * std::size_t(bitmap.height) / 16 + 256);
    const bool palette = compress_rows(bitmap, colors, data);
    if (!palette) compress_rgb_rows(bitmap, data);
    std::vector<std::uint8_t> out;
    out.reserve(data.size() + 3 * std::size_t(colors.count()) + 64);
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), signature, signature + 8);
    std::uint8_t header[13];
    for (int k = 0; k < 4; ++k) {
        header[k] = std::uint8_t(std::uint32_t(bitmap.width) >> (24 - 8 * k));
        header[4 + k] = std::uint8_t(std::uint32_t(bitmap.height) >> (24 - 8 * k));
    }
    header[8] = 8;               // bits per index or per color
    header[9] = palette ? 3 : 2; // indexed color, or RGB
    header[10] = 0;              // deflate
    header[11] = 0;              // adaptive filtering (each row says none)
    header[12] = 0;              // not interlaced
    chunk(out, "IHDR", header, sizeof header);
    static_assert(sizeof(Rgb) == 3);
    if (palette)
        chunk(out, "PLTE", reinterpret_cast<const std::uint8_t*>(colors.colors()),
              3 * std::size_t(colors.count()));
    chunk(out, "IDAT", data.data(), data.size());
    chunk(out, "IEND", nullptr, 0);
    return std::fwrite(out.data(), 1, out.size(), file) == out.size();
}

} // namespace fenwin
