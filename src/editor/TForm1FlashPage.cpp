// The Flash page of the editor window: its preview control and its six commands.
#include <QFrame>
#include <QPushButton>

#include "editing/FlashPageCommands.h"
#include "platform/HandlerGuard.h"
#include "platform/flash/FlashPlayer.h"
#include "editor/TForm1.h"

namespace {

// The player's place inside flashPreviewPanel, not on the page: 13 + 248 + 13 = 274 fills the
// panel's width evenly, and 6 + 163 leaves 6 of the panel's 175 below it.
const QRect kPreviewPlace(13, 6, 248, 163); // inside the preview panel

} // namespace

// Run only after buildFlashPage. The commands object takes LMDMemo1, the player and
// flashPreviewPanel by reference, and the six buttons are read here to be wired, so all of them
// must already exist. Each button runs its handler through onSignal under the handler's own name.
void TForm1::buildFlashPageCommands()
{
    prevflash = new platform::FlashPlayer(flashPreviewPanel);
    prevflash->setObjectName("prevflash");
    prevflash->setGeometry(kPreviewPlace);
    flashPage_ = new FlashPageCommands(*LMDMemo1, *prevflash, *flashPreviewPanel, this);
    platform::onSignal(SeSkinButton21, &QPushButton::clicked, this, "SeSkinButton21Click", &TForm1::SeSkinButton21Click);
    platform::onSignal(SeSkinButton22, &QPushButton::clicked, this, "SeSkinButton22Click", &TForm1::SeSkinButton22Click);
    platform::onSignal(SeSkinButton23, &QPushButton::clicked, this, "SeSkinButton23Click", &TForm1::SeSkinButton23Click);
    platform::onSignal(SeSkinButton24, &QPushButton::clicked, this, "SeSkinButton24Click", &TForm1::SeSkinButton24Click);
    platform::onSignal(SeSkinButton25, &QPushButton::clicked, this, "SeSkinButton25Click", &TForm1::SeSkinButton25Click);
    platform::onSignal(SeSkinButton26, &QPushButton::clicked, this, "SeSkinButton26Click", &TForm1::SeSkinButton26Click);
}

// Each handler only forwards to flashPage_, so none may run before buildFlashPageCommands has made
// it; only open is handed the window.
void TForm1::SeSkinButton21Click() { flashPage_->open(this); }

void TForm1::SeSkinButton22Click() { flashPage_->close(); }

void TForm1::SeSkinButton23Click() { flashPage_->edit(); }

void TForm1::SeSkinButton24Click() { flashPage_->play(); }

void TForm1::SeSkinButton25Click() { flashPage_->stop(); }

void TForm1::SeSkinButton26Click() { flashPage_->restart(); }
