// Opening and closing the sound toolkit around the life of the game.
#include <QString>

#include "game/sound/sound.h"
#include "platform/msgbox.h"

namespace vindrel {

namespace {

constexpr const char* kWarningTitle = "Sound Toolkit Error";

void allSoundOff() {
    SoundEnabled = 0;
    MusicEnabled = 0;
    SoundAvailable = 0;
}

// The first of these device kinds that the detection found, in this order.
uint32_t chooseDeviceType(uint32_t deviceBits) {
    for (uint32_t type : {0x10u, 0x08u, 0x02u, 0x04u, 0x01u})
        if (deviceBits & 0xFF & type) return type;
    return 0;
}

}  // namespace

bool SoundClosed = false;

void OpenSound() {
    SoundClosed = false;
    SoundEnabled = -1;
    MusicEnabled = -1;
    SoundAvailable = -1;

    platform::DetectRecord detect;
    if (!platform::dws_DetectHardWare(detect)) {
        ShowSoundError();
        allSoundOff();
    }
    // Both tests read the record as the detection left it, failed or not.
    if (detect.DigitalCaps == 0) {
        platform::MsgBox(QStringLiteral("Your computer does not support sound playback.\r"
                                        " Music and sounds will be disabled."),
                         platform::vbOKOnly | platform::vbExclamation,
                         QLatin1String(kWarningTitle));
        allSoundOff();
    } else if (!(detect.DigitalCaps & 2)) {
        platform::MsgBox(
            QStringLiteral("The Sound ToolKit supports sound playback on your computer.  "
                           "However, this game requires 8-bit stereo "
                           "which your computer does not support.  "
                           "Your sound hardware does not support "
                           "11025Hz, two channel, 8 bit sound "
                           "This game will not run properly on your computer."),
            platform::vbOKOnly | platform::vbExclamation, QLatin1String(kWarningTitle));
        allSoundOff();
    }

    // The toolkit is opened even with sound off; the effects are loaded in any case.
    platform::IdealRecord ideal;
    ideal.DeviceType = chooseDeviceType(detect.DeviceBits);
    ideal.DigitalType = 2;
    ideal.MaxEffects = 8;
    if (!platform::dws_Init(detect, ideal)) ShowSoundError();
}

void CloseSound() {
    dws_DClear();
    dws_MClear();
    if (WavesLoaded > 0) {
        for (size_t slot = 0; slot < WaveTable.size(); ++slot)
            dwsUnloadLoadWave(static_cast<int16_t>(slot));
    }
    if (!platform::dws_Kill()) ShowSoundError();
    SoundClosed = true;
}

}  // namespace vindrel
