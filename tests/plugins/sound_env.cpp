/*
 * Puts decoders over files held in memory: Decoded keeps its own copy of the bytes and a stream on
 * it for as long as its decoder is in use, while OpenStatus opens one decoder for its status and
 * lets it go. ReadAll needs a decoder that is not null.
 */
#include "sound_env.h"

namespace sound_plugin_test {

Decoded::Decoded(CSoundFilterMgr* manager, const Bytes& file) : file_(file) {
    stream_.AttachMemory(file_.empty() ? nullptr : file_.data(), static_cast<int>(file_.size()));
    decoder = manager->FindDecoder(&stream_);
}

Decoded::~Decoded() {
    if (!decoder) return;
    decoder->Close();
    decoder->Release();
}

bool Decoded::ReadAll(Bytes* out, int piece) {
    out->clear();
    Bytes buffer(static_cast<size_t>(piece));
    for (;;) {
        int got = -1;
        if (decoder->Read(buffer.data(), piece, &got) != 0 || got < 0 || got > piece) return false;
        out->insert(out->end(), buffer.begin(), buffer.begin() + got);
        // A short read is the end; data that fills its last piece needs one more read, of 0 bytes.
        if (got < piece) return true;
    }
}

int OpenStatus(CSoundFilterMgr* manager, int id, const Bytes& file) {
    Bytes copy = file;
    CInputMemFile stream;
    stream.AttachMemory(copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()));
    auto* decoder = static_cast<CSoundFilter*>(manager->CreateFilterByID(id));
    if (!decoder) return -1;
    int status = decoder->Open(&stream);
    decoder->Close();
    decoder->Release();
    return status;
}

}  // namespace sound_plugin_test
