// Video for Windows, as far as the movie recorder uses it: AVI files with one video
// stream, written by our own RIFF writer.
//
// File layout (RIFF 'AVI '): LIST 'hdrl' (avih, LIST 'strl' with strh and strf), JUNK to a
// fixed 4096-byte header, LIST 'movi' with one chunk per frame ('00db' uncompressed DIB
// rows, '00dc' a JPEG picture), then 'idx1'. The frames are written as they come; the
// headers (frame count, sizes) and the index are completed when the file is released
// (AVIFileRelease). A file never grows past kMaxFileBytes (1 GB): a frame that would pass it
// is refused with AVIERR_FILEFULL and the file stays whole.
//
// Compressors (ICOpen with type "VIDC"): only Motion JPEG ('MJPG'), through libjpeg-turbo,
// quality = dwQuality / 100 (0-10000). fccHandler 0 or "DIB " writes the frames as they are.
// ICCompressorChoose is a dialog offering "Full frame (uncompressed)" and Motion JPEG with
// its quality; a hook answers it without a display.
#ifndef QV_VFW_H
#define QV_VFW_H

#include <cstdint>
#include <functional>

#include "win/win32.h"

#define VFW_API __attribute__((visibility("default")))

struct AVIFILE;
struct AVISTREAM;
using PAVIFILE = AVIFILE*;
using PAVISTREAM = AVISTREAM*;
struct ICHANDLE;
using HIC = ICHANDLE*;
using HRESULT = long;

constexpr DWORD mmioFOURCC(char a, char b, char c, char d) {
    return static_cast<DWORD>(static_cast<unsigned char>(a)) | (static_cast<DWORD>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<DWORD>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<DWORD>(static_cast<unsigned char>(d)) << 24);
}

inline constexpr DWORD streamtypeVIDEO = mmioFOURCC('v', 'i', 'd', 's');
inline constexpr DWORD ICTYPE_VIDEO = mmioFOURCC('v', 'i', 'd', 'c');
inline constexpr DWORD kFourccMJPG = mmioFOURCC('M', 'J', 'P', 'G');
inline constexpr DWORD kFourccDIB = mmioFOURCC('D', 'I', 'B', ' ');
inline constexpr std::uint64_t kMaxFileBytes = 1ull << 30;

#define AVIERR_OK 0L
#define AVIERR_UNSUPPORTED (-2147205006L)
#define AVIERR_BADFORMAT (-2147205005L)
#define AVIERR_MEMORY (-2147205004L)
#define AVIERR_BADPARAM (-2147205001L)
#define AVIERR_FILEWRITE (-2147204996L)
#define AVIERR_FILEOPEN (-2147204995L)
#define AVIERR_FILEFULL (-2147204980L)
#define AVIIF_KEYFRAME 0x00000010L
#define OF_WRITE 0x0001
#define OF_CREATE 0x1000
#define ICMODE_COMPRESS 1
#define ICMODE_QUERY 4
#define ICMF_CHOOSE_KEYFRAME 0x0001
#define ICMF_COMPVARS_VALID 0x00000001

struct AVISTREAMINFO {
    DWORD fccType = 0;
    DWORD fccHandler = 0;
    DWORD dwFlags = 0;
    DWORD dwCaps = 0;
    WORD wPriority = 0;
    WORD wLanguage = 0;
    DWORD dwScale = 0;
    DWORD dwRate = 0;
    DWORD dwStart = 0;
    DWORD dwLength = 0;
    DWORD dwInitialFrames = 0;
    DWORD dwSuggestedBufferSize = 0;
    DWORD dwQuality = 0;
    DWORD dwSampleSize = 0;
    RECT rcFrame{0, 0, 0, 0};
    DWORD dwEditCount = 0;
    DWORD dwFormatChangeCount = 0;
    char szName[64] = {};
};
using AVISTREAMINFOA = AVISTREAMINFO;

struct AVICOMPRESSOPTIONS {
    DWORD fccType = 0;
    DWORD fccHandler = 0;
    DWORD dwKeyFrameEvery = 0;
    DWORD dwQuality = 0;
    DWORD dwBytesPerSecond = 0;
    DWORD dwFlags = 0;
    void* lpFormat = nullptr;
    DWORD cbFormat = 0;
    void* lpParms = nullptr;
    DWORD cbParms = 0;
    DWORD dwInterleaveEvery = 0;
};

struct ICINFO {
    DWORD dwSize = sizeof(ICINFO);
    DWORD fccType = 0;
    DWORD fccHandler = 0;
    DWORD dwFlags = 0;
    DWORD dwVersion = 0;
    DWORD dwVersionICM = 0;
    char16_t szName[16] = {};
    char16_t szDescription[128] = {};
    char16_t szDriver[128] = {};
};

struct COMPVARS {
    LONG cbSize = 0;
    DWORD dwFlags = 0;
    HIC hic = nullptr;
    DWORD fccType = 0;
    DWORD fccHandler = 0;
    BITMAPINFO* lpbiIn = nullptr;
    BITMAPINFO* lpbiOut = nullptr;
    void* lpBitsOut = nullptr;
    void* lpBitsPrev = nullptr;
    LONG lFrame = 0;
    LONG lKey = 0;
    LONG lDataRate = 0;
    LONG lQ = 0;
    LONG lKeyCount = 0;
    void* lpState = nullptr;
    LONG cbState = 0;
};

// 0x010A0000: version 1.10 in the high word.
VFW_API DWORD VideoForWindowsVersion();
VFW_API void AVIFileInit();
VFW_API void AVIFileExit();
VFW_API HRESULT AVIFileOpenA(PAVIFILE* file, const char* path, UINT mode, void* handler);
VFW_API HRESULT AVIFileCreateStreamA(PAVIFILE file, PAVISTREAM* stream, AVISTREAMINFO* info);
VFW_API HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, AVICOMPRESSOPTIONS* options,
                                        void* handler);
// format: a BITMAPINFO (header and colour entries); size: 40 + 4 × colour entries.
VFW_API HRESULT AVIStreamSetFormat(PAVISTREAM stream, LONG position, void* format, LONG size);
VFW_API HRESULT AVIStreamWrite(PAVISTREAM stream, LONG start, LONG samples, void* buffer, LONG size, DWORD flags,
                               LONG* samplesWritten, LONG* bytesWritten);
VFW_API ULONG AVIStreamRelease(PAVISTREAM stream);
VFW_API ULONG AVIFileRelease(PAVIFILE file);
VFW_API HRESULT AVISaveOptionsFree(int count, AVICOMPRESSOPTIONS** options);
VFW_API HIC ICOpen(DWORD type, DWORD handler, UINT mode);
VFW_API LRESULT ICClose(HIC hic);
VFW_API LRESULT ICGetInfo(HIC hic, ICINFO* info, DWORD size);
VFW_API BOOL ICCompressorChoose(HWND owner, UINT flags, void* in, void* data, COMPVARS* vars, LPSTR title);
VFW_API void ICCompressorFree(COMPVARS* vars);

namespace vfw {
// Answers ICCompressorChoose without its dialog: fills vars (fccHandler, lQ), true for OK.
using ChooseHook = std::function<bool(COMPVARS& vars)>;
VFW_API void SetCompressorChooseHook(ChooseHook hook);
// Open files and streams (a leak check for the tests).
VFW_API int OpenObjects();
// The largest file (kMaxFileBytes; the tests make it smaller). 0 restores the default.
VFW_API void SetMaxFileBytes(std::uint64_t bytes);
}  // namespace vfw

#endif  // QV_VFW_H
