// Video for Windows over our own RIFF AVI writer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vfw.h"

// libjpeg's header needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace {

// Frames start at this fixed offset, so they can be written before the headers are known. Finish
// fills the gap in front of them last, when the frame count and the largest frame are final.
constexpr long kHeaderBytes = 4096;  // RIFF header, hdrl and JUNK before LIST 'movi'

// Counts files, streams and compressor handles together: each creation adds one and each final
// release takes one off, so balanced callers bring OpenObjects back to 0.
int g_objects = 0;
std::uint64_t g_maxFileBytes = kMaxFileBytes;

struct IndexEntry {
    DWORD chunk;
    DWORD flags;
    // The first frame has offset 4, because the four letters of the code itself are counted.
    DWORD offset;  // from the 'movi' code
    DWORD size;
};

// RIFF numbers are little-endian, so the low byte goes first. Bits above the lowest 16 are
// dropped, which lets Put32 pass its upper half by a plain shift: 4096 becomes 00 10 00 00.
void Put16(std::vector<unsigned char>& b, std::uint32_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutCode(std::vector<unsigned char>& b, const char* code) { b.insert(b.end(), code, code + 4); }

}  // namespace

// The file is shared by the caller and its plain stream, each holding one reference. It is
// completed on disk only when the last of them is released, in whichever order that happens.
struct AVIFILE {
    std::FILE* file = nullptr;
    std::string path;
    int refs = 1;
    bool hasStream = false;
    AVISTREAMINFO info;
    DWORD handler = 0;  // 0: frames as they are; 'MJPG'
    std::vector<unsigned char> format;  // strf: BITMAPINFOHEADER (40) and colours, as written
    LONG width = 0, height = 0;
    std::vector<IndexEntry> index;
    // This is both the size field of LIST 'movi' and the write position: the next chunk goes to
    // kHeaderBytes + moviBytes - 4, which is 4096 while no frame is written.
    std::uint64_t moviBytes = 4;  // the 'movi' code
    DWORD largest = 0;
    bool failed = false;
};

// A plain stream holds a reference on its file. A compressed stream holds one on its source
// instead, and its file pointer stays valid because the source keeps the file alive.
struct AVISTREAM {
    AVIFILE* file = nullptr;
    AVISTREAM* source = nullptr;  // compressed streams: the plain stream below
    int refs = 1;
    bool compressed = false;
    DWORD quality = 10000;
    // The input format of the frames (compressed streams: what is compressed).
    LONG width = 0, height = 0;
    WORD bits = 0;
};

namespace {

vfw::ChooseHook g_chooseHook;

// The strf record of a BITMAPINFO as the file keeps it (the 40-byte header and colours).
std::vector<unsigned char> FormatRecord(const BITMAPINFOHEADER& h, DWORD compression, WORD bits, DWORD sizeImage,
                                        const RGBQUAD* colours, DWORD colourCount) {
    std::vector<unsigned char> b;
    // The fields must add up to exactly the 40 bytes announced here, with the colours following at
    // 4 bytes each. The colours pointer is not touched when the count is 0, so the compressed
    // format may pass null.
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(h.biWidth));
    Put32(b, static_cast<std::uint32_t>(h.biHeight));
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, compression);
    Put32(b, sizeImage);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, colourCount);
    Put32(b, 0);
    for (DWORD k = 0; k < colourCount; ++k) {
        b.push_back(colours[k].rgbBlue);
        b.push_back(colours[k].rgbGreen);
        b.push_back(colours[k].rgbRed);
        b.push_back(colours[k].rgbReserved);
    }
    return b;
}

bool WriteAt(AVIFILE* f, long offset, const std::vector<unsigned char>& bytes) {
    return std::fseek(f->file, offset, SEEK_SET) == 0 &&
           std::fwrite(bytes.data(), 1, bytes.size(), f->file) == bytes.size();
}

// The headers (RIFF, hdrl, JUNK, LIST movi) for what is written so far.
std::vector<unsigned char> Headers(const AVIFILE* f, std::uint64_t riffBytes) {
    const DWORD frames = static_cast<DWORD>(f->index.size());
    // A rate or scale of 0 is taken as 1, so that the frame time below is not divided by zero.
    const DWORD rate = f->info.dwRate != 0 ? f->info.dwRate : 1, scale = f->info.dwScale != 0 ? f->info.dwScale : 1;
    std::vector<unsigned char> strl;
    PutCode(strl, "strh");
    // The 56 is the byte count of the fields from 'vids' to the four 16-bit frame edges; adding or
    // removing a field means changing it too.
    Put32(strl, 56);
    PutCode(strl, "vids");
    Put32(strl, f->handler != 0 ? f->handler : kFourccDIB);
    Put32(strl, 0);  // flags
    Put16(strl, 0);  // priority
    Put16(strl, 0);  // language
    Put32(strl, 0);  // initial frames
    Put32(strl, scale);
    Put32(strl, rate);
    Put32(strl, 0);  // start
    Put32(strl, frames);
    Put32(strl, f->largest);
    Put32(strl, 0xFFFFFFFFu);  // quality: default
    Put32(strl, 0);            // sample size
    Put16(strl, 0);
    Put16(strl, 0);
    Put16(strl, static_cast<std::uint32_t>(f->width));
    Put16(strl, static_cast<std::uint32_t>(f->height));
    PutCode(strl, "strf");
    Put32(strl, static_cast<std::uint32_t>(f->format.size()));
    strl.insert(strl.end(), f->format.begin(), f->format.end());

    std::vector<unsigned char> hdrl;
    PutCode(hdrl, "avih");
    Put32(hdrl, 56);
    // Microseconds per frame, rounded to the nearest: scale 1001 and rate 30000 give 33366.67,
    // stored as 33367.
    Put32(hdrl, static_cast<std::uint32_t>(1000000.0 * scale / rate + 0.5));
    Put32(hdrl, 0);  // max bytes per second
    Put32(hdrl, 0);  // padding granularity
    Put32(hdrl, 0x10);  // AVIF_HASINDEX
    Put32(hdrl, frames);
    Put32(hdrl, 0);
    Put32(hdrl, 1);  // streams
    Put32(hdrl, f->largest);
    Put32(hdrl, static_cast<std::uint32_t>(f->width));
    Put32(hdrl, static_cast<std::uint32_t>(f->height));
    for (int k = 0; k < 4; ++k)
        Put32(hdrl, 0);
    PutCode(hdrl, "LIST");
    Put32(hdrl, static_cast<std::uint32_t>(4 + strl.size()));
    PutCode(hdrl, "strl");
    hdrl.insert(hdrl.end(), strl.begin(), strl.end());

    std::vector<unsigned char> b;
    PutCode(b, "RIFF");
    Put32(b, static_cast<std::uint32_t>(riffBytes));
    PutCode(b, "AVI ");
    PutCode(b, "LIST");
    Put32(b, static_cast<std::uint32_t>(4 + hdrl.size()));
    PutCode(b, "hdrl");
    b.insert(b.end(), hdrl.begin(), hdrl.end());
    // Fills up to kHeaderBytes, less 12 bytes for LIST, its size and 'movi', and 8 for JUNK's own
    // head. With a bare 40-byte format b holds 212 bytes and junk is 3864; with 256 colours they
    // are 1236 and 2840. Larger headers must still leave this positive.
    const long junk = kHeaderBytes - 12 - static_cast<long>(b.size()) - 8;
    PutCode(b, "JUNK");
    Put32(b, static_cast<std::uint32_t>(junk));
    b.resize(b.size() + static_cast<std::size_t>(junk), 0);
    PutCode(b, "LIST");
    Put32(b, static_cast<std::uint32_t>(f->moviBytes));
    PutCode(b, "movi");
    return b;
}

// Finishes the file: index, then the headers with the final counts.
bool Finish(AVIFILE* f) {
    if (f->file == nullptr)
        return false;
    std::vector<unsigned char> idx;
    PutCode(idx, "idx1");
    Put32(idx, static_cast<std::uint32_t>(16 * f->index.size()));
    for (const IndexEntry& e : f->index) {
        Put32(idx, e.chunk);
        Put32(idx, e.flags);
        Put32(idx, e.offset);
        Put32(idx, e.size);
    }
    // The index goes right after the last whole chunk, over whatever a failed frame write may have
    // left there.
    const long end = kHeaderBytes + static_cast<long>(f->moviBytes) - 4;
    // The RIFF size leaves out its own first 8 bytes, the code and the size field.
    const std::uint64_t riff = static_cast<std::uint64_t>(end) + idx.size() - 8;
    bool ok = WriteAt(f, end, idx) && WriteAt(f, 0, Headers(f, riff));
    // fclose stands first in the expression so that the file is closed even after a failed write;
    // it can also report an error of its own when buffered bytes are flushed.
    ok = std::fclose(f->file) == 0 && ok;
    f->file = nullptr;
    return ok;
}

bool Compress(const AVISTREAM* s, const unsigned char* bits, std::vector<unsigned char>& out) {
    if (s->bits != 24 || s->width <= 0 || s->height == 0)
        return false;
    const LONG h = s->height < 0 ? -s->height : s->height;
    const bool bottomUp = s->height > 0;
    // Rows of a 24-bit bitmap are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and
    // takes 16.
    const std::size_t stride = (static_cast<std::size_t>(s->width) * 3 + 3) / 4 * 4;
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // libjpeg allocates this buffer and may replace it as it grows. It belongs to the caller
    // afterwards, so it outlives jpeg_destroy_compress and must be released with free.
    jpeg_mem_dest(&c, &mem, &memSize);
    c.image_width = static_cast<JDIMENSION>(s->width);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    // Bitmap pixels are stored blue first; this libjpeg-turbo colour space reads them as they are,
    // with no swapped copy. It must be set before jpeg_set_defaults, which picks the JPEG's
    // colours from it.
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    // The stream's quality runs from 0 to 10000 and libjpeg's from 1 to 100: 7500 becomes 75,
    // while 50 becomes 0 and is raised to 1.
    int q = static_cast<int>(s->quality / 100);
    jpeg_set_quality(&c, q < 1 ? 1 : q > 100 ? 100 : q, TRUE);
    // Full colour resolution: stars are single pixels, which halved chroma would smear.
    for (int k = 0; k < c.num_components; ++k)
        c.comp_info[k].h_samp_factor = c.comp_info[k].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // JPEG wants the top row first. In a bottom-up bitmap of 4 rows, scanline 0 is therefore
        // row 3 of the buffer; a negative height means the rows are already in that order.
        const LONG row = bottomUp ? h - 1 - static_cast<LONG>(c.next_scanline) : static_cast<LONG>(c.next_scanline);
        JSAMPROW line = const_cast<JSAMPROW>(bits + static_cast<std::size_t>(row) * stride);
        jpeg_write_scanlines(&c, &line, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    out.assign(mem, mem + memSize);
    std::free(mem);
    return true;
}

}  // namespace

DWORD VideoForWindowsVersion() { return 0x010A0000u; }
void AVIFileInit() {}
void AVIFileExit() {}

HRESULT AVIFileOpenA(PAVIFILE* file, const char* path, UINT mode, void*) {
    if (file == nullptr)
        return AVIERR_BADPARAM;
    *file = nullptr;
    // Both flags are required, since only writing a new file is supported; the open below empties
    // an existing file of that name.
    if (path == nullptr || (mode & (OF_WRITE | OF_CREATE)) != (OF_WRITE | OF_CREATE))
        return AVIERR_BADPARAM;
    std::FILE* fp = std::fopen(path, "w+b");
    if (fp == nullptr)
        return AVIERR_FILEOPEN;
    auto* f = new AVIFILE;
    f->file = fp;
    f->path = path;
    ++g_objects;
    *file = f;
    return AVIERR_OK;
}

HRESULT AVIFileCreateStreamA(PAVIFILE file, PAVISTREAM* stream, AVISTREAMINFO* info) {
    if (stream == nullptr)
        return AVIERR_BADPARAM;
    *stream = nullptr;
    // A file takes one video stream in its whole life: hasStream stays set even after that stream
    // is released.
    if (file == nullptr || info == nullptr || file->hasStream || info->fccType != streamtypeVIDEO)
        return AVIERR_UNSUPPORTED;
    file->info = *info;
    file->hasStream = true;
    // This size is provisional; AVIStreamSetFormat replaces it with the bitmap's own.
    file->width = info->rcFrame.right - info->rcFrame.left;
    file->height = info->rcFrame.bottom - info->rcFrame.top;
    auto* s = new AVISTREAM;
    s->file = file;
    ++file->refs;
    ++g_objects;
    *stream = s;
    return AVIERR_OK;
}

HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, AVICOMPRESSOPTIONS* options, void*) {
    if (compressed == nullptr)
        return AVIERR_BADPARAM;
    *compressed = nullptr;
    if (source == nullptr || options == nullptr)
        return AVIERR_BADPARAM;
    if (options->fccHandler != kFourccMJPG)
        return AVIERR_UNSUPPORTED;
    auto* s = new AVISTREAM;
    s->file = source->file;
    s->source = source;
    s->compressed = true;
    s->quality = options->dwQuality <= 10000 ? options->dwQuality : 10000;
    ++source->refs;
    ++g_objects;
    *compressed = s;
    return AVIERR_OK;
}

// Must be called before the first AVIStreamWrite, which refuses a file with no format. On a
// compressed stream it describes the frames handed in, while the file's record names MJPG.
HRESULT AVIStreamSetFormat(PAVISTREAM stream, LONG position, void* format, LONG size) {
    if (stream == nullptr || format == nullptr || position != 0 || size < 40 || stream->file == nullptr)
        return AVIERR_BADPARAM;
    const auto* bi = static_cast<const BITMAPINFO*>(format);
    const BITMAPINFOHEADER& h = bi->bmiHeader;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1)
        return AVIERR_BADFORMAT;
    AVIFILE* f = stream->file;
    if (!f->index.empty())
        return AVIERR_UNSUPPORTED;  // the format cannot change once frames are written
    const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    stream->width = h.biWidth;
    stream->height = h.biHeight;
    stream->bits = h.biBitCount;
    if (stream->compressed) {
        if (h.biBitCount != 24 || h.biCompression != BI_RGB)
            return AVIERR_BADFORMAT;
        f->handler = kFourccMJPG;
        f->format = FormatRecord(h, kFourccMJPG, 24, static_cast<DWORD>(h.biWidth * height * 3), nullptr, 0);
    } else {
        const DWORD colours = h.biClrUsed <= 256 ? h.biClrUsed : 256;
        // The colour table is read from the caller's buffer, so the buffer must hold all of it:
        // 256 colours need 40 + 1024 = 1064 bytes.
        if (static_cast<LONG>(40 + 4 * colours) > size)
            return AVIERR_BADFORMAT;
        f->handler = 0;
        f->format = FormatRecord(h, h.biCompression, h.biBitCount, h.biSizeImage, bi->bmiColors, colours);
    }
    f->width = h.biWidth;
    f->height = height;
    return AVIERR_OK;
}

// Frames are appended in the order of the calls, one per call; the position argument is not used.
// The counters given back are 0 unless the frame was written.
HRESULT AVIStreamWrite(PAVISTREAM stream, LONG, LONG samples, void* buffer, LONG size, DWORD flags,
                       LONG* samplesWritten, LONG* bytesWritten) {
    if (samplesWritten != nullptr)
        *samplesWritten = 0;
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    if (stream == nullptr || buffer == nullptr || size <= 0 || samples != 1)
        return AVIERR_BADPARAM;
    AVIFILE* f = stream->file;
    if (f == nullptr || f->file == nullptr || f->format.empty())
        return AVIERR_BADFORMAT;
    std::vector<unsigned char> jpeg;
    const unsigned char* data = static_cast<const unsigned char*>(buffer);
    DWORD bytes = static_cast<DWORD>(size);
    const char* code = "00db";
    if (stream->compressed) {
        if (!Compress(stream, data, jpeg))
            return AVIERR_BADFORMAT;
        data = jpeg.data();
        bytes = static_cast<DWORD>(jpeg.size());
        code = "00dc";
        // Each JPEG is a whole picture by itself, so every compressed frame is a key frame
        // whatever the caller passed.
        flags |= AVIIF_KEYFRAME;
    }
    // RIFF chunks start on even offsets. A frame of 1001 bytes takes 1002 in the file, while its
    // chunk head and index entry still say 1001.
    const std::uint64_t padded = bytes + (bytes & 1);
    // The file stays within 1 GB with its index and one more index entry.
    const std::uint64_t after = kHeaderBytes + f->moviBytes - 4 + 8 + padded + 8 + 16 * (f->index.size() + 1);
    // The sum is the exact size Finish would reach with this frame as the last. For a first frame
    // of 1001 bytes it is 4096 + 8 + 1002 + 8 + 16 = 5130. A refused frame changes nothing, so the
    // file can still be completed.
    if (after > g_maxFileBytes)
        return AVIERR_FILEFULL;
    const long offset = kHeaderBytes + static_cast<long>(f->moviBytes) - 4;
    std::vector<unsigned char> head;
    PutCode(head, code);
    Put32(head, bytes);
    bool ok = std::fseek(f->file, offset, SEEK_SET) == 0 && std::fwrite(head.data(), 1, 8, f->file) == 8 &&
              std::fwrite(data, 1, bytes, f->file) == bytes && ((bytes & 1) == 0 || std::fputc(0, f->file) != EOF);
    // Neither the index nor moviBytes has moved yet, so a half-written chunk is not counted and
    // the next write starts at the same offset.
    if (!ok) {
        f->failed = true;
        return AVIERR_FILEWRITE;
    }
    f->index.push_back(IndexEntry{mmioFOURCC(code[0], code[1], code[2], code[3]),
                                  static_cast<DWORD>(flags & AVIIF_KEYFRAME), static_cast<DWORD>(f->moviBytes), bytes});
    // The entry above needs the old value as its offset, so this comes after it: a first frame of
    // 1001 bytes is listed at 4, then moviBytes becomes 4 + 8 + 1002 = 1014.
    f->moviBytes += 8 + padded;
    if (bytes > f->largest)
        f->largest = bytes;
    if (samplesWritten != nullptr)
        *samplesWritten = 1;
    if (bytesWritten != nullptr)
        *bytesWritten = static_cast<LONG>(bytes);
    return AVIERR_OK;
}

ULONG AVIStreamRelease(PAVISTREAM stream) {
    if (stream == nullptr)
        return 0;
    if (--stream->refs > 0)
        return static_cast<ULONG>(stream->refs);
    // Gives back the one reference this stream took when made. Releasing a compressed stream can
    // thus run down through its source to the file and complete it.
    if (stream->source != nullptr)
        AVIStreamRelease(stream->source);
    else
        AVIFileRelease(stream->file);
    delete stream;
    --g_objects;
    return 0;
}

ULONG AVIFileRelease(PAVIFILE file) {
    if (file == nullptr)
        return 0;
    if (--file->refs > 0)
        return static_cast<ULONG>(file->refs);
    // The return value has no room for a failure here, so it is only reported on stderr; the
    // object is deleted either way.
    if (file->file != nullptr && !Finish(file))
        std::fprintf(stderr, "AVI file %s could not be completed\n", file->path.c_str());
    delete file;
    --g_objects;
    return 0;
}

HRESULT AVISaveOptionsFree(int count, AVICOMPRESSOPTIONS** options) {
    if (options == nullptr)
        return AVIERR_OK;
    // The structs themselves stay with the caller; only their pointers and sizes are cleared, and
    // null entries are skipped.
    for (int k = 0; k < count; ++k)
        if (options[k] != nullptr) {
            options[k]->lpFormat = nullptr;
            options[k]->cbFormat = 0;
            options[k]->lpParms = nullptr;
            options[k]->cbParms = 0;
        }
    return AVIERR_OK;
}

struct ICHANDLE {
    DWORD handler;
};

HIC ICOpen(DWORD type, DWORD handler, UINT) {
    // Either type code and either letter case of the handler is accepted, but the handle always
    // stores kFourccMJPG, so ICGetInfo reports one spelling.
    const bool video = type == ICTYPE_VIDEO || type == mmioFOURCC('V', 'I', 'D', 'C');
    if (!video || (handler != kFourccMJPG && handler != mmioFOURCC('m', 'j', 'p', 'g')))
        return nullptr;
    ++g_objects;
    return new ICHANDLE{kFourccMJPG};
}

LRESULT ICClose(HIC hic) {
    if (hic == nullptr)
        return -1;
    delete hic;
    --g_objects;
    return 0;
}

LRESULT ICGetInfo(HIC hic, ICINFO* info, DWORD size) {
    if (hic == nullptr || info == nullptr || size < sizeof(ICINFO))
        return 0;
    *info = ICINFO{};
    info->fccType = ICTYPE_VIDEO;
    info->fccHandler = hic->handler;
    const char* name = "MJPG";
    const char* description = "Motion JPEG";
    // The terminating zero is not copied; it comes from the cleared struct above.
    for (int k = 0; name[k] != '\0'; ++k)
        info->szName[k] = static_cast<char16_t>(name[k]);
    for (int k = 0; description[k] != '\0'; ++k)
        info->szDescription[k] = static_cast<char16_t>(description[k]);
    return sizeof(ICINFO);
}

// The handle is set to null after closing, so a second call does nothing. The COMPVARS itself is
// not freed.
void ICCompressorFree(COMPVARS* vars) {
    if (vars != nullptr && vars->hic != nullptr) {
        ICClose(vars->hic);
        vars->hic = nullptr;
    }
}

namespace vfw {
void SetCompressorChooseHook(ChooseHook hook) { g_chooseHook = std::move(hook); }
int OpenObjects() { return g_objects; }
// Passing 0 restores the normal limit.
void SetMaxFileBytes(std::uint64_t bytes) { g_maxFileBytes = bytes != 0 ? bytes : kMaxFileBytes; }
ChooseHook& CurrentChooseHook() { return g_chooseHook; }
}  // namespace vfw
