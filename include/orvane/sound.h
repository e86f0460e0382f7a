// Sound: sound filters (the decoders that sound plug-ins provide), their manager, and the sound
// managers and sound objects that play what the decoders deliver.
//
// A program loads its sound plug-ins with a CSoundFilterMgr (LoadSoundFiltersW); the first such
// load also makes the process-wide sound device. It then asks CreateSoundManager for a manager,
// activates it with a window, and loads sounds from streams with LoadSound. Sounds play, pause,
// loop and stream on their own: a 50 ms timer thread refills streaming sounds.
//
// The virtual-table orders and the field layouts below are an interface shared with separately
// built plug-ins and callers: never reorder, insert or remove an operation or a field. None of
// the classes has a C++ virtual destructor (it would take two slots): the deleting destructor
// with flags (bit 0 = free the memory) sits at the slot its class gives it.
//
// Threads: the sound interface takes one process-wide lock, the sound lock, around its lists and
// counts; the timer thread takes it without waiting and skips a tick it cannot get.
#pragma once

#ifdef __cplusplus
#include <new>
#endif

#include "orvane/filter_manager.h"
#include "orvane/memory.h"
#include "orvane/streams.h"
#include "orvane/types.h"

#if defined(_WIN32)
#  include <mmsystem.h>  // WAVEFORMATEX, which lean Windows headers leave out
#endif

#ifdef __cplusplus
class CSoundAPI;
class CSoundManager;
class CSound;
class CSoundFilterMgr;
#endif

// Status values of sound loading (Load, SetFormat).
#define SOUND_OK 0
#define SOUND_ERR_FORMAT 2  // no decoder recognises the stream, or its format cannot be played

// Flags of CSound::Load and CSoundManager::LoadSound.
#define SOUND_LOAD_STREAM 0x02        // stream the sound even when it is short
#define SOUND_LOAD_GLOBAL_FOCUS 0x04  // keep playing while another program has the focus

// Ranges of the sound settings.
#define SOUND_VOLUME_MAX 1000      // volume 0 (silent) .. 1000 (full), linear per mille
#define SOUND_PAN_MAX 1000         // pan -1000 (left) .. 1000 (right)
#define SOUND_FREQUENCY_MIN 100    // a frequency of 0 plays the data at its own rate
#define SOUND_FREQUENCY_MAX 100000

// A pointer-to-routine that converts native PCM frames into the output format. It converts
// nativeFrames frames from src, taking every down-th frame and writing each taken one up times,
// and writes at most outFrames frames; returns the frames written.
typedef int(ORVANE_CDECL* SoundConverter)(void* dst, const void* src, int nativeFrames, int outFrames, int up,
                                          int down);

// The base class of the decoder objects that sound plug-ins (".sft") create.
//
// Writing a sound plug-in: export the plug-in functions of orvane/filter_manager.h ("CreateFilter"
// returns a new decoder, "CanReadFile" recognises the stream); derive from CSoundFilter and
// implement the pure operations. Open reads the header and fills nativeFormat; ReadRaw delivers
// native PCM. The library then picks the output format with SetOutputFormat and reads through
// Read, which converts when the two formats differ.
#ifdef __cplusplus
class CSoundFilter {
public:
    // Converting flag 0, ratio 1.0, no conversion buffer.
    CSoundFilter();
    // Copies the formats and the conversion settings; the copy has its own conversion buffer.
    CSoundFilter(const CSoundFilter& other);
    // Frees the conversion buffer.
    ~CSoundFilter();
// Copies the formats and conversion settings; this object keeps its own conversion buffer.
    CSoundFilter& operator=(const CSoundFilter& other);

    // 0. Runs the destructor; bit 0 of flags also frees the memory. Returns the object. Derived
    // classes that are destroyed through this slot override it.
    virtual void* DeletingDestructor(unsigned int flags) {
        this->CSoundFilter::~CSoundFilter();
        if (flags & 1) ::operator delete(this);
        return this;
    }
    // 1. Destroys this object.
    virtual void Release() = 0;
    // 2. Reads the header from stream and fills nativeFormat; 0 on success.
    virtual int Open(CInputFile* stream) = 0;
    // 3. Ends decoding; the stream stays the caller's.
    virtual void Close() = 0;
    // 4. The decoded length in bytes of the output format.
    virtual int GetLength() = 0;
    // 5. A plug-in operation the library never calls.
    virtual int Reserved5() = 0;
    // 6. Moves decoding to bytePosition of the decoded data; 0 rewinds.
    virtual void Seek(int bytePosition) = 0;
    // 7. Decodes up to bytes bytes of native PCM into dst and stores how many arrived in *got;
    // 0 on success. Fewer bytes than asked means the end of the data.
    virtual int ReadRaw(void* dst, int bytes, int* got) = 0;
    // 8. The format that Read delivers. The native format itself means no conversion. Any other
    // needs PCM at 1 or 2 channels, 8 or 16 bits, and rates above 0 whose quotient (higher by
    // lower) is taken as a whole number. Returns 0; FILTER_ERR_NOMEM when the conversion buffer
    // cannot be allocated; FILTER_ERR_BAD_ARG for a null or unconvertible format. After a
    // failure, Read fails until a format is accepted.
    virtual int SetOutputFormat(const WAVEFORMATEX* format);

    // Up to bytes bytes in the output format into dst (whole output frames), their count in *got;
    // 0 on success, the plug-in's status, or FILTER_ERR_BAD_ARG when the output format was
    // refused. Without conversion the same as ReadRaw. When up-sampling, a read that ends among
    // the copies of a native frame goes on from the next native frame: read whole multiples of
    // the rate factor to keep every copy.
    int Read(void* dst, int bytes, int* got);
// The format ReadRaw delivers, as Open filled it.
    const WAVEFORMATEX* GetNativeFormat();
// The format Read delivers (the native one until SetOutputFormat accepts another).
    const WAVEFORMATEX* GetOutputFormat();

    WAVEFORMATEX outputFormat;  // what Read delivers
    WAVEFORMATEX nativeFormat;  // what ReadRaw delivers, filled by Open
    int32_t converting;
    float ratio;                 // output bytes per native byte
    uint8_t* conversionBuffer;   // 1.2 seconds of native data, owned
    SoundConverter converter;
    int32_t rateUp;
    int32_t rateDown;
};
#endif

#define ORVANE_SOUND_FILTER_VIRTUAL_COUNT 9

// The manager of sound plug-ins (".sft"). The first manager that loads its plug-ins also makes
// the process-wide sound device, which lives until the last loaded manager is freed; it finds
// its decoders through one of the loaded managers.
#ifdef __cplusplus
class CSoundFilterMgr : public CFilterMgr {
public:
    CSoundFilterMgr();
    // A copy holds its own references to the same plug-ins; it has not loaded them itself.
    CSoundFilterMgr(const CSoundFilterMgr& other);
    ~CSoundFilterMgr();
// Copies the manager's list of plug-ins; as the copy constructor, it loads nothing itself.
    CSoundFilterMgr& operator=(const CSoundFilterMgr& other) = default;

    void* DeletingDestructor(unsigned int flags) override;
    // Unloads the plug-ins. When this manager made the sound device count and is the last, the
    // device goes too; when the device found its decoders here, it moves to another manager.
    void FreeFilters() override;

    // Loads the plug-ins "*.sft" of dir (none for a null dir); userValue goes to each
    // "CreateFilter". Loading again keeps the sound device.
    void LoadSoundFiltersW(const OrvChar16* dir, int userValue);
    // The ANSI twin (conversion code page).
    void LoadSoundFilters(const char* dir, int userValue);
    // A decoder for the stream: the first plug-in in priority order that recognises it and
    // whose decoder opens it, set to deliver its native format; null when none does. The
    // stream's position is restored after each plug-in that does not take it.
    CSoundFilter* FindDecoder(CInputFile* stream);
    // A heap manager, destroyed with Delete; null when memory is short.
    static CSoundFilterMgr* NewSoundFilterMgr();
};
#endif

// The sound device: one per process, made by the built-in back-end when the first sound filter
// manager loads its plug-ins. Programs never make one; they reach it through their managers.
#ifdef __cplusplus
class CSoundAPI {
public:
// A device that finds decoders through filters; the timer is not running yet.
    explicit CSoundAPI(CSoundFilterMgr* filters);
    // Stops the update timer.
    ~CSoundAPI();
    CSoundAPI(const CSoundAPI&) = delete;
    CSoundAPI& operator=(const CSoundAPI&) = delete;

    // 0. Runs the destructor; bit 0 of flags also frees the memory.
    virtual void* DeletingDestructor(unsigned int flags);
    // 1. A new manager of the back-end for the window; null when memory is short.
    virtual CSoundManager* CreateManager(HWND hwnd) = 0;
    // 2. StopAll(1) on every active manager.
    virtual void StopAllManagers();
    // 3. The format the device plays a decoder's format in.
    virtual void ChooseOutputFormat(const WAVEFORMATEX* decoderFormat, WAVEFORMATEX* out) = 0;
    // 4. Destroys and frees the object.
    virtual void Delete();
    // 5. UpdateAll on every active manager.
    virtual void UpdateAllManagers();

    // The update timer: started by playing streaming sounds, a tick every 50 ms.
    int StartTimer();
// Stops the update timer and waits for a tick in progress (not from the tick itself).
    void StopTimer();
    // The timer guard, which keeps foreground buffer work and the tick apart. Taken only while
    // the timer runs; returns whether it was taken, which ReleaseGuard needs.
    bool AcquireGuard();
// Gives the timer guard back when AcquireGuard took it (taken is its result).
    void ReleaseGuard(bool taken);

    IndexedList managers;         // the active managers
    volatile int32_t timerGuard;  // 1 while the tick or foreground buffer work runs
    int32_t timerRunning;
    void* timer;                  // the running timer
    int32_t managerCount;         // managers constructed on this device
    CSoundFilterMgr* filterMgr;   // where decoders are found
};
#endif

#define ORVANE_SOUND_API_VIRTUAL_COUNT 6

// A client's collection of sounds, one per window or application. It owns its sounds.
#ifdef __cplusplus
class CSoundManager {
public:
    // Counts itself on api; hwnd is for the back-end. Programs get managers from
    // CreateSoundManager.
    CSoundManager(CSoundAPI* api, HWND hwnd);
    // Deactivates (destroying every sound) and uncounts itself.
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // 0. Runs the destructor; bit 0 of flags also frees the memory.
    virtual void* DeletingDestructor(unsigned int flags);
    // 1. Connects the manager to the device with the window (the back-end may use its own
    // window for a null one) and makes it active; 1, or 0 when the device cannot be reached.
    virtual int Activate(HWND hwnd);
    // 2. Stops and destroys every sound and leaves the device; nothing when not active.
    virtual void Deactivate();
    // 3. Destroys and frees the manager; nothing for a null one.
    virtual void Delete();
    // 4. A new empty sound of the back-end; null when memory is short.
    virtual CSound* CreateSound() = 0;
    // 5. Takes the sound out of the list (it stays alive); waits for a running tick first.
    virtual void RemoveSound(CSound* sound);

    // A new sound loaded from stream (the sound deletes the stream when unloaded if ownStream is
    // nonzero); flags are SOUND_LOAD_ bits. Null when no decoder takes the stream, the format
    // cannot be played or memory is short: the stream is then still the caller's.
    CSound* LoadSound(CInputFile* stream, int ownStream, int flags);
    // Where decoders are found.
    CSoundFilterMgr* GetSoundFilterMgr();
    // The walk over the sounds: h = GetFirstSoundHandle(), then GetNextSound(&h) until it
    // returns null or h becomes 0.
    int GetFirstSoundHandle();
// The sound at *handle, moving *handle on; null at the end of the list.
    CSound* GetNextSound(int* handle);
// The number of sounds the manager holds.
    int GetSoundCount();
    // 1 when the manager holds a sound.
    int HasSounds();
    // 1 when any of its sounds is playing or paused.
    int IsAnyPlaying();
    // Stops the update timer when no sound of any manager is playing or paused.
    void StopTimerIfIdle();
    // Pause every playing sound; Play every sound that is not playing; Resume every paused one.
    void PauseAll();
// Plays every sound that is not playing.
    void PlayAll();
// Resumes every paused sound where it stopped.
    void ResumeAll();
    // Stop every playing or paused sound; with release, every sound, freeing the device
    // buffers, and then stop the timer when nothing plays.
    void StopAll(int release);
    // A timer tick on every sound.
    void UpdateAll();

    CSoundAPI* api;
    int32_t active;
    int32_t reserved;
    IndexedList* sounds;
};
#endif

#define ORVANE_SOUND_MANAGER_VIRTUAL_COUNT 6

// One sound: a decoder reading from a stream, playback state and settings. Settings made while
// the sound has no device buffer are kept and applied when it gets one.
#ifdef __cplusplus
class CSound {
public:
// A sound of manager with default settings: no decoder, no stream, not playing.
    explicit CSound(CSoundManager* manager);
    // Copies the settings; the copy has no decoder or stream and does not play.
    CSound(const CSound& other);
    // Releases a decoder and an owned stream still held.
    ~CSound();
    CSound& operator=(const CSound&) = delete;

    // 0. Plays from the start position; 1, or 0 when the device cannot play it.
    virtual int Play() = 0;
    // 1. 1 when the sound was playing and is now paused.
    virtual int Pause() = 0;
    // 2. 1 when a paused sound went on where it stopped.
    virtual int Resume() = 0;
    // 3. Stops; release also frees the device buffer; lock keeps the update tick away during
    // the work and then stops the timer when nothing plays.
    virtual void Stop(int release, int lock) = 0;
    // 4. Playing now.
    virtual int IsPlaying() = 0;
    // 5-7. Volume 0 .. 1000, pan -1000 .. 1000, frequency 0 (the data's rate) or 100 .. 100000 Hz;
    // values outside are clamped and kept. 1, or 0 when the device could not take the value.
    virtual int SetVolume(int volume);
// 6. Pan -1000 (left) .. 1000 (right), clamped and kept; 1, or 0 when the device refused it.
    virtual int SetPan(int pan);
// 7. Frequency 0 (the data's own rate) or 100 .. 100000 Hz, clamped and kept; 1 or 0.
    virtual int SetFrequency(int hz);
    // 8. The next start position in bytes of the decoded data; moves a playing sound.
    virtual void SetPosition(int bytes, int lock) = 0;
    // 9. Runs the destructor; bit 0 of flags also frees the memory.
    virtual void* DeletingDestructor(unsigned int flags);
    // 10. Finds a decoder for stream and prepares the sound; SOUND_OK or SOUND_ERR_FORMAT (the
    // sound can then load again). flags are SOUND_LOAD_ bits.
    virtual int Load(CInputFile* stream, int ownStream, int flags);
    // 11. Takes PCM at 1..8 channels, 8 or 16 bits, 100..200000 Hz with a block of
    // channels x bits / 8 bytes and a length of 0 or more, and sizes the 1.2-second device
    // buffer; SOUND_OK or SOUND_ERR_FORMAT.
    virtual int SetFormat(const WAVEFORMATEX* format, int length, int forceStream);
    // 12. Fills the device buffer from the decoder; 1 or 0.
    virtual int FillBuffer() = 0;
    // 13. The timer tick of a streaming sound.
    virtual void Update() = 0;
    // 14. The position in bytes of the decoded data.
    virtual int GetPosition() = 0;

    // Takes the sound out of its manager, deletes an owned stream, releases the decoder and
    // destroys the sound.
    void Unload();
    // loop 1 repeats: count 0 for ever, N for N passes in all. Both the defaults and the
    // current settings change. A short sound set to loop for ever is stopped and streams.
    void SetLoop(int loop, int count);
    // 0 when one pass remains, else the loop flag.
    int GetLoop();
    // Passes remaining (0 = for ever), the one playing not counted.
    int GetLoopsRemaining();
// 1 while the sound is paused (Pause without Resume, Play or Stop since).
    int IsPaused();
    // 1 once playback ran out of data; a short sound answers 0 while it plays or is paused.
    int HasEnded();
    // The decoded length and the position in milliseconds (0 without a decoder).
    int GetLengthMs();
// The position in milliseconds of the decoded data (0 without a decoder).
    int GetPositionMs();
    // Moves to ms milliseconds, within the data and on a whole block; without a decoder ms is
    // taken as bytes.
    void SetPositionMs(int ms);
    // The frequency set, else the data's own rate, else 0.
    int GetFrequency();
    // Copies the decoded format (18 bytes) into *out; 1, or 0 without a decoder.
    int GetFormat(WAVEFORMATEX* out);

    CSoundManager* manager;
    CSoundFilter* decoder;
    int32_t decodedPosition;  // bytes of decoded data the buffer holds, or where a short sound starts
    int32_t startPosition;    // where the next Play begins
    CInputFile* stream;
    int32_t ownsStream;
    int32_t volume;
    int32_t pan;
    int32_t frequency;
    uint8_t defaultLoop;
    uint8_t currentLoop;
    int32_t defaultLoopCount;
    int32_t loopsRemaining;
    int32_t reserved;
    int32_t playing;
    int32_t paused;
    int32_t isStatic;  // the whole sound fits one device buffer
    int32_t bufferSize;
    int32_t ended;
    int32_t globalFocus;
};
#endif

#define ORVANE_SOUND_VIRTUAL_COUNT 15

ORVANE_EXTERN_C_BEGIN
    // A new sound manager for the window on the process's sound device (Activate it before
    // loading sounds); null when no sound filter manager has loaded its plug-ins yet, when the
    // device could not be made, or when memory is short. Destroy it with Delete.
    ORVANE_API CSoundManager* ORVANE_CDECL CreateSoundManager(HWND hwnd);
#if defined(_WIN32)
    // The rectangle (left, top, right, bottom) of the virtual screen, which spans every monitor;
    // on systems before multiple monitors, the primary screen from (0, 0). The sound device's
    // hidden window sits just above and left of it.
    ORVANE_API void ORVANE_CDECL GetVirtualScreenRect(RECT* out);
    // The exported virtual tables, from their first slot.
    ORVANE_API extern void* const _vtbl_CSound[ORVANE_SOUND_VIRTUAL_COUNT];
// The virtual table of CSoundFilter, from its first slot.
    ORVANE_API extern void* const _vtbl_CSoundFilter[ORVANE_SOUND_FILTER_VIRTUAL_COUNT];
// The virtual table of CSoundFilterMgr, from its first slot.
    ORVANE_API extern void* const _vtbl_CSoundFilterMgr[ORVANE_FILTER_MGR_VIRTUAL_COUNT];
// The virtual table of CSoundManager, from its first slot.
    ORVANE_API extern void* const _vtbl_CSoundManager[ORVANE_SOUND_MANAGER_VIRTUAL_COUNT];
#endif
ORVANE_EXTERN_C_END

// ---- samples played on an application's channels
//
// An application (AppContext) owns channelCount numbered channels (1-based; 32 at most), each
// holding at most one playing sound of the sample bank (orvane/banks.h) or of a file. A key names
// what a channel plays: a sample handle (1 .. 0xFFFF), or, above 0xFFFF, a file name pointer,
// compared ignoring case with the name the channel was played by (in that play's form). Type 2
// (SAMPLE_MIDI) addresses the application's music instead of its channels.
//
// Music: one MIDI piece at a time per application, played by the system's media control
// interface (a "sequencer" device), never on a channel. PlaySample starts it when the sample is
// a SAMPLE_MIDI one (its data is the zero-terminated file name) or, by name, when the high 16
// bits of the flags say SAMPLE_MIDI. Its device ID is the application's musicDevice, -1 while
// none is open. When the piece ends the device sends MM_MCINOTIFY to the notify window, with
// MCI_NOTIFY_SUCCESSFUL in wParam and the device ID in lParam: the program then calls
// StopSample(app, SAMPLE_MIDI, -1), which plays the piece again while PLAY_LOOPS passes remain
// and closes it after the last. Other notifications (aborted, superseded by a pause and resume)
// need nothing. DestroyAppContext closes the music first.
//
// Watch out: the window's thread must take its messages for the notifications to arrive; a
// notice of a piece since replaced may still be queued, so compare lParam with musicDevice; and
// MCI error codes (256 and above) come back unchanged from PlaySample, PauseSample and
// ResumeSample: a missing file gives MCIERR_FILE_NOT_FOUND.

#include <stddef.h>

#include "orvane/banks.h"

struct AppContext;
typedef intptr_t SampleKey;

// One channel of an application (28 bytes).
struct ChannelRecord {
    int32_t sample;    // handle of the sample playing, or 0
    void* name;        // owned copy of the file name played by name (PLAY_NAME_ANSI / _WIDE), else null
    uint32_t flags;    // low 16 bits: the play's PLAY_ flags; CHANNEL_LOCKED
    CSound* sound;     // the sound playing, or null
    int32_t volume;    // 0 .. 100
    int32_t pan;       // -100 .. 100
    int32_t frequency; // Hz; 0 = the data's own rate
};

#define CHANNEL_LOCKED 0x10000  // LockChannel: never chosen automatically

// Flags of PlaySample.
#define PLAY_PROTECT 0x03       // kept against automatic choice and plays without PLAY_FORCE
#define PLAY_FORCE 0x02         // take a protected channel (the last one when all are locked)
#define PLAY_LOOPS 0x10         // use the loop count (0 = until stopped); else the sound plays once
#define PLAY_GLOBAL_FOCUS 0x20  // keep playing while another program has the focus
#define PLAY_NAME_ANSI 0x40     // PlaySample: key is an ANSI file name; the type is in the high 16 bits
#define PLAY_NAME_WIDE 0x80     // PlaySampleW: key is a UTF-16 file name; the type is in the high 16 bits

ORVANE_EXTERN_C_BEGIN
    // Plays a sample (or, with PLAY_NAME_ANSI, a file) on a channel of the application through
    // the manager: channel 1 .. count, or any other number to choose one (a free channel, or one
    // whose sound ended; else the first one not protected; else with PLAY_FORCE the first
    // unlocked one). A chosen channel starts at volume 100, pan 0 and the data's own rate. A
    // deferred sample is read from its file first; a null manager then only does that. loops
    // counts passes with PLAY_LOOPS (0 = until stopped). Returns 0; -1 for a null application,
    // no such sample, a type other than SAMPLE_WAVE or SAMPLE_MIDI, a deferred or external sample
    // whose record or file is bad, a protected channel asked for without PLAY_FORCE, or data no
    // sound filter decodes, or a sound that cannot start (no sound device; the channel is then
    // left cleared in both cases); 1 when no channel is free.
    // SAMPLE_MIDI plays as the application's music, without manager or channel, and notify
    // gets MM_MCINOTIFY when it ends: the music playing is closed first (unless it was played
    // with PLAY_PROTECT bits and this play lacks PLAY_FORCE: -1), then the file opens. -1 too
    // for a sample whose data holds no zero to end the file name; an MCI error when the file
    // cannot be opened or played, and no music is then left open.
    ORVANE_API int ORVANE_CDECL PlaySample(CSoundManager * mgr, AppContext * app, SampleKey key, HWND notify,
                                           int flags, int loops, int channel);
    // PlaySample with PLAY_NAME_WIDE names.
    ORVANE_API int ORVANE_CDECL PlaySampleW(CSoundManager * mgr, AppContext * app, SampleKey key, HWND notify,
                                            int flags, int loops, int channel);
    // Stops and clears every channel playing key, or all channels for a null key. Type 2: key -1
    // is the end of the music's playback (it plays again from the start while PLAY_LOOPS passes
    // remain, loops 0 for ever, else it closes); any other key closes the music.
    ORVANE_API void ORVANE_CDECL StopSample(AppContext * app, int type, SampleKey key);
    // Stops and clears channel n.
    ORVANE_API void ORVANE_CDECL StopChannel(AppContext * app, int n);
    // Pauses the first channel holding key (null key: every channel) that plays; returns 0.
    // Type 2 pauses the music and remembers where: 0, the MCI error, or -1 when no music is
    // open or it is paused already.
    ORVANE_API int ORVANE_CDECL PauseSample(AppContext * app, int type, SampleKey key);
    // Pauses channel n when it plays.
    ORVANE_API void ORVANE_CDECL PauseChannel(AppContext * app, int n);
    // Resumes the first paused channel holding key (null key: every channel); returns 0. Type 2
    // resumes the music from where the pause left it: 0, the MCI error, or -1 when no music is
    // open or it is not paused.
    ORVANE_API int ORVANE_CDECL ResumeSample(AppContext * app, int type, SampleKey key);
    // Resumes channel n when it is paused.
    ORVANE_API void ORVANE_CDECL ResumeChannel(AppContext * app, int n);
    // 1 when a channel holding key plays or is paused (channels whose sound ended are cleared on
    // the way); for a null key 1 when any does, plus 2 when music is loaded.
    ORVANE_API int ORVANE_CDECL IsSamplePlaying(AppContext * app, SampleKey key);
    // Bit 0 a paused channel (the first holding key; any for a null key), bit 1 paused music.
    ORVANE_API int ORVANE_CDECL GetPauseState(AppContext * app, SampleKey key);
    // 1 while channel n is paused.
    ORVANE_API int ORVANE_CDECL IsChannelPaused(AppContext * app, int n);
    // 1 while channel n plays or is paused; a channel whose sound ended is cleared.
    ORVANE_API int ORVANE_CDECL IsChannelPlaying(AppContext * app, int n);
    // lock nonzero keeps channel n from automatic choice; 0 gives it back.
    ORVANE_API void ORVANE_CDECL LockChannel(AppContext * app, int n, int lock);
    // The number of channels in use, clamped to 1 .. 32; returns the stored count.
    ORVANE_API int ORVANE_CDECL SetChannelCount(AppContext * app, int n);
    // The number of the first channel holding key, 0 if none.
    ORVANE_API int ORVANE_CDECL FindChannel(AppContext * app, SampleKey key);
    // Channel settings: volume 0 .. 100 (the sound gets volume x master volume / 10), pan
    // -100 .. 100 (the sound gets (pan + master pan, clamped) x 10), frequency in Hz (0: the
    // data's rate), position in milliseconds. Channels 0 and above the count are ignored.
    ORVANE_API void ORVANE_CDECL SetChannelVolume(AppContext * app, int n, int volume);
    // Pan -100 .. 100 of channel n (the sound gets (pan + master pan, clamped) x 10).
    ORVANE_API void ORVANE_CDECL SetChannelPan(AppContext * app, int n, int pan);
    // Frequency of channel n in Hz (0: the data's own rate).
    ORVANE_API void ORVANE_CDECL SetChannelFrequency(AppContext * app, int n, int hz);
    // Moves channel n's sound to ms milliseconds.
    ORVANE_API void ORVANE_CDECL SetChannelPositionMs(AppContext * app, int n, int ms);
    // The stored volume and pan; the sound's frequency (the stored one without a sound); the
    // sound's length and position in milliseconds (0 without a sound).
    ORVANE_API int ORVANE_CDECL GetChannelVolume(AppContext * app, int n);
    // The stored pan of channel n.
    ORVANE_API int ORVANE_CDECL GetChannelPan(AppContext * app, int n);
    // The frequency of channel n's sound (the stored one without a sound).
    ORVANE_API int ORVANE_CDECL GetChannelFrequency(AppContext * app, int n);
    // The length in milliseconds of channel n's sound (0 without a sound).
    ORVANE_API int ORVANE_CDECL GetChannelLengthMs(AppContext * app, int n);
    // The position in milliseconds of channel n's sound (0 without a sound).
    ORVANE_API int ORVANE_CDECL GetChannelPositionMs(AppContext * app, int n);
    // The channel forms on the first channel holding key; ignored (0) for type 2 or a null key.
    ORVANE_API void ORVANE_CDECL SetSampleVolume(AppContext * app, int type, SampleKey key, int volume);
    // SetChannelPan on the first channel holding key.
    ORVANE_API void ORVANE_CDECL SetSamplePan(AppContext * app, int type, SampleKey key, int pan);
    // SetChannelFrequency on the first channel holding key.
    ORVANE_API void ORVANE_CDECL SetSampleFrequency(AppContext * app, int type, SampleKey key, int hz);
    // SetChannelPositionMs on the first channel holding key.
    ORVANE_API void ORVANE_CDECL SetSamplePositionMs(AppContext * app, int type, SampleKey key, int ms);
    // GetChannelVolume of the first channel holding key (0 if none, for type 2 or a null key).
    ORVANE_API int ORVANE_CDECL GetSampleVolume(AppContext * app, int type, SampleKey key);
    // GetChannelPan of the first channel holding key (0 if none).
    ORVANE_API int ORVANE_CDECL GetSamplePan(AppContext * app, int type, SampleKey key);
    // GetChannelFrequency of the first channel holding key (0 if none).
    ORVANE_API int ORVANE_CDECL GetSampleFrequency(AppContext * app, int type, SampleKey key);
    // GetChannelLengthMs of the first channel holding key (0 if none).
    ORVANE_API int ORVANE_CDECL GetSampleLengthMs(AppContext * app, int type, SampleKey key);
    // GetChannelPositionMs of the first channel holding key (0 if none).
    ORVANE_API int ORVANE_CDECL GetSamplePositionMs(AppContext * app, int type, SampleKey key);
    // Type 1 (SAMPLE_WAVE) only: the master volume 0 .. 100 and pan -100 .. 100, clamped, stored
    // and applied to every channel's sound; the stored value, 0 for other types.
    ORVANE_API int ORVANE_CDECL SetMasterVolume(AppContext * app, int type, int volume);
    // The master pan -100 .. 100 of type 1, clamped, stored and applied; the stored value.
    ORVANE_API int ORVANE_CDECL SetMasterPan(AppContext * app, int type, int pan);
    // The stored master volume of type 1; 0 for other types.
    ORVANE_API int ORVANE_CDECL GetMasterVolume(AppContext * app, int type);
    // The stored master pan of type 1; 0 for other types.
    ORVANE_API int ORVANE_CDECL GetMasterPan(AppContext * app, int type);
ORVANE_EXTERN_C_END

#ifdef __cplusplus
static_assert(sizeof(ChannelRecord) == 28 && offsetof(ChannelRecord, volume) == 16, "channel record layout");
#endif
