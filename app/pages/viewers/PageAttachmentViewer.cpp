/*
 * Keeps a queue of attachments, shows one at a time and switches boxes and buttons to suit its
 * kind. Queueing, stepping and loading the layout lead to ShowCurrent, which reads the entry at
 * current and hands images to ShowImage. That either reads a file at once or starts a download
 * whose end arrives as "imageAsyncEnd". While the queue is empty current is -1, otherwise it is an
 * index into the queue.
 */
#include "PageAttachmentViewer.h"

#include "DibIGformat.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineDownloadManager.h"
#include "PDAUIEngineEventName.h"
#include "ViewerSupport.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementImageZoomeableBox.h"

namespace {

void Show(TPDAUIEngineElement* element, bool shown) {
  if (element != nullptr) element->SetVisible(shown);
}

// Only the start is compared, 7 characters for the first prefix and 8 for the second. ShowImage
// treats everything else as a file name.
bool IsWebAddress(const DString& file) {
  return file.strncmp("http://", 7) == 0 || file.strncmp("https://", 8) == 0;
}

}  // namespace

TPageAttachmentViewer::TPageAttachmentViewer(TWayfenApp* appIn)
    : TAppPage(appIn, "pageAttachmentViewer") {}

// The image box never owns its bitmap and paints nothing once the page
// goes (its elements may be gone already): the picture may go first.
TPageAttachmentViewer::~TPageAttachmentViewer() = default;

// Null before the first attachment is queued. Otherwise it points at the queue's own entry, not at
// a copy.
const TPageAttachmentViewer::Attachment* TPageAttachmentViewer::Current() const {
  return queue.IsValid(current) ? queue.At(current) : nullptr;
}

void TPageAttachmentViewer::QueueAttachment(Key keyNumber, const TStringNomFitx& file, const DString& text,
                                            int32_t kind) {
  if (kind == kRemove) {
    // Runs from the end so that a removal does not shift entries still to be checked: with keys 7,
    // 7, 9 and keyNumber 7, index 2 stays, then 1 and 0 go.
    for (int i = queue.Count() - 1; i >= 0; --i) {
      if (keyNumber == 0 || queue.At(i)->key == keyNumber) queue.RemoveAt(i);
    }
    if (queue.Count() == 0) {
      current = -1;
      Close(0);
      return;
    }
    // current keeps its index, not its entry, so it may now name a different attachment. Only an
    // index past the new end goes back to 0, such as 2 when two entries are left.
    if (!queue.IsValid(current)) current = 0;
  } else {
    auto* entry = new Attachment;
    entry->key = keyNumber;
    entry->file = file;
    entry->text = text;
    entry->kind = kind;
    queue.Insert(entry);
    // Only the first entry selects itself; a later one leaves the shown attachment in place.
    if (current < 0) current = 0;
  }
  // Needed even when current did not change, because the count in the title and the next and
  // previous buttons depend on the queue's length. An image is loaded again by this.
  ShowCurrent();
  UpdateLayout();
  Invalidate();
}

void TPageAttachmentViewer::OnLayoutLoaded() {
  onContextMenuCommand = "showContextMenu";
  LookUpElements();
  // This title lasts only until ShowCurrent has an attachment of a known kind and writes its own
  // heading.
  if (lblTitle != nullptr && !title.IsEmpty()) lblTitle->SetText(title);
  viewers::ShowZoomButtons(*app, btnZoomIn, btnZoomOut);
  if (btnMarker != nullptr && imgImage != nullptr) btnMarker->SetChecked(imgImage->markMode);
  // This class hides btnDelMark only here, so noMarking has to be set before the layout loads.
  // btnMarker is set again for each attachment in ShowButtons, which tests noMarking itself.
  if (noMarking) {
    Show(btnMarker, false);
    Show(btnDelMark, false);
  }
  // Attachments may be queued before the layout is there; ShowCurrent then found null elements and
  // set nothing, so it runs again now.
  ShowCurrent();
  UpdateLayout();
}

void TPageAttachmentViewer::LookUpElements() {
  const auto find = [this](const char* name) { return FindElementById(DString(name), true); };
  lblTitle = find("lblTitle");
  imgImage = dynamic_cast<TPDAUIEngineElementImageZoomeableBox*>(find("imgImage"));
  lblZoom = find("lblZoom");
  lblText = find("lblText");
  btnZoomIn = find("btnZoomIn");
  btnZoomOut = find("btnZoomOut");
  btnNext = find("btnNext");
  btnPrevious = find("btnPrevious");
  btnPlay = find("btnPlay");
  btnFull = find("btnFull");
  btnOriginal = find("btnOriginal");
  btnMarker = find("btnMarker");
  btnDelMark = find("btnDelMark");
  boxText = find("boxText");
  boxImage = find("boxImage");
  boxAudio = find("boxAudio");
  boxAttachment = find("boxAttachment");
  boxBody = find("boxBody");
  imgLoading = find("imgLoading");
  ctmContextMenu = find("ctmContextMenu");
}

void TPageAttachmentViewer::ShowCurrent() {
  const Attachment* shown = Current();
  if (shown == nullptr) {
    for (TPDAUIEngineElement* box : {boxText, boxImage, boxAudio, boxAttachment}) Show(box, false);
    return;
  }
  Show(btnNext, queue.Count() > 1);
  Show(btnPrevious, queue.Count() > 1);
  // Any other kind leaves the boxes, the title and the remaining buttons as the previous
  // attachment set them.
  if (shown->kind != kText && shown->kind != kImage && shown->kind != kSound && shown->kind != kOther) return;
  ShowButtons(*shown);
  // The shown text is converted from the file field; the text field goes into the heading below.
  // Without a map view the label is emptied.
  if (shown->kind == kText && lblText != nullptr) {
    DString text;
    DString second;
    if (app->EngineDoor().MapView() != nullptr)
      app->EngineDoor().MapView()->Convierte_Texto_Enriquecido(shown->file, text, second);
    lblText->SetText(text);
  }
  if (shown->kind == kImage) ShowImage(*shown);
  if (lblTitle != nullptr) {
    DString heading;
    // current counts from 0 and the heading from 1: current 1 of 3 entries with the text "Photo"
    // gives "2/3 Photo".
    heading << (current + 1) << "/" << queue.Count() << " " << shown->text;
    lblTitle->SetText(heading);
  }
}

// ShowCurrent lets only the four known kinds through, so one of the four content boxes is turned
// on and the others off. The play button serves both sounds and other files; Play tells them
// apart.
void TPageAttachmentViewer::ShowButtons(const Attachment& shown) {
  const bool isImage = shown.kind == kImage;
  const bool playable = shown.kind == kSound || shown.kind == kOther;
  Show(btnPlay, playable);
  Show(btnFull, isImage);
  Show(btnOriginal, isImage);
  Show(btnMarker, isImage && !noMarking);
  Show(boxText, shown.kind == kText);
  Show(boxImage, isImage);
  Show(boxAudio, shown.kind == kSound);
  Show(boxAttachment, shown.kind == kOther);
}

void TPageAttachmentViewer::ShowImage(const Attachment& shown) {
  if (imgImage == nullptr) return;
  // The image box may still point at the picture that the reset below frees, so its pointer is
  // cleared first. A bitmap from elsewhere stays until one of the two branches replaces it.
  if (imgImage->imageBitmap == m_picture.get()) imgImage->imageBitmap = nullptr;
  m_picture.reset();
  TPDAUIEngineDownloadManager* downloads = engine->DownloadManager();
  // Without a download manager a web address goes on to LoadImageFile like a file name.
  if (IsWebAddress(shown.file) && downloads != nullptr) {
    Show(imgLoading, true);
    Show(imgImage, false);
    // A bitmap left from the previous attachment would pass for the downloaded one:
    // ShowDownloadedImage takes null to mean that nothing came.
    imgImage->imageBitmap = nullptr;
    downloads->GetBitmapAsync(imgImage, shown.file, DString(), false);
    return;
  }
  Show(imgLoading, false);
  Show(imgImage, true);
  DString error;
  // The image box gets only a plain pointer, so m_picture has to hold the bitmap for as long as it
  // is shown. After a failed load the error picture from the resources takes its place.
  m_picture = viewers::LoadImageFile(shown.file, error);
  if (m_picture == nullptr) app->LogLine((DString("The attachment cannot be shown: ") << error).Get_str());
  imgImage->imageBitmap = m_picture != nullptr ? m_picture.get() : resources.GetBitmap("commonError");
  UpdateLayout();
  imgImage->ViewFull();
}

void TPageAttachmentViewer::SetBounds(int32_t left, int32_t top, int32_t w, int32_t h) {
  // The base goes first because the image's place is worked out from boxBody's bounds.
  TPDAUIEngineElementPage::SetBounds(left, top, w, h);
  if (imgImage == nullptr || boxBody == nullptr) return;
  // The body's place in the coordinates of the image's own box.
  TRectIG body;
  // Both rectangles are absolute, so their difference is the place inside the parent: a body at
  // 10, 60 and a holder at 10, 50 give 0, 10.
  TRectIG holder;
  boxBody->GetAbsoluteRect(body);
  if (imgImage->parent != nullptr) imgImage->parent->GetAbsoluteRect(holder);
  TPDAUIEnginePadding& padding = boxBody->style.padding;
  imgImage->SetBounds(body.left - holder.left, body.top - holder.top, boxBody->width - padding.GetLeft(),
                      boxBody->height - padding.GetBottom());
}

void TPageAttachmentViewer::Paint(IDC& dc, int px, int py) {
  // Read again at each paint, so the button follows the image's mark mode however it was changed.
  if (btnMarker != nullptr && imgImage != nullptr) btnMarker->SetChecked(imgImage->markMode);
  TPDAUIEngineElementPage::Paint(dc, px, py);
}

// True also promises that imgImage is not null, which the mouse handlers rely on.
bool TPageAttachmentViewer::CurrentIsImage() const {
  const Attachment* shown = Current();
  return shown != nullptr && shown->kind == kImage && imgImage != nullptr;
}

void TPageAttachmentViewer::OnMouseWheel(int px, int py, int delta) {
  if (CurrentIsImage()) imgImage->OnMouseWheel(px, py, delta);
}

void TPageAttachmentViewer::OnMouseDoubleClick(int px, int py, int, uint32_t flags) {
  if (CurrentIsImage()) imgImage->OnMouseWheel(px, py, static_cast<int>(flags));
}

void TPageAttachmentViewer::Step(int delta) {
  if (queue.Count() == 0) return;
  // In C++ the remainder of a negative number is not positive, so the count is added before the
  // second remainder. With 3 entries, stepping by -1 from 0 gives -1, then 2, the last entry;
  // stepping by 1 from 2 gives 0.
  current = ((current + delta) % queue.Count() + queue.Count()) % queue.Count();
  ShowCurrent();
  UpdateLayout();
}

void TPageAttachmentViewer::Play(TPDAUIEngineCommand&) {
  const Attachment* shown = Current();
  if (shown == nullptr) return;
  if (shown->kind == kSound) {
    engine->PlaySound(shown->file, 1, 0);
  } else if (shown->kind == kOther && app->EngineDoor().MapView() != nullptr) {
    DString out;
    app->EngineDoor().MapView()->Ejecuta_Adjunto(nullptr, shown->file, out, false, 0, nullptr, nullptr);
  }
}

const TPDAUIEngineEventRow<TPageAttachmentViewer> TPageAttachmentViewer::kEvents[] = {
    {"cancel", &TPageAttachmentViewer::Cancel},
    {"previous", &TPageAttachmentViewer::ShowPrevious},
    {"next", &TPageAttachmentViewer::ShowNext},
    {"showPageInitialStepsEnd", &TPageAttachmentViewer::ShowLast},
    {"play", &TPageAttachmentViewer::Play},
    {"markPoint", &TPageAttachmentViewer::ToggleMarking},
    {"deletePoint", &TPageAttachmentViewer::DeleteMarkPoint},
    {"showContextMenu", &TPageAttachmentViewer::ShowContextMenu},
    {"imageAsyncEnd", &TPageAttachmentViewer::ShowDownloadedImage},
};

void TPageAttachmentViewer::OnCommand(TPDAUIEngineCommand& event) {
  // The events shared by the viewers are tried first; kEvents sees only what they leave. An event
  // that neither takes is marked unhandled and not passed to the page base.
  if (viewers::TakeViewEvent(this, imgImage, lblZoom, event)) return;
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageAttachmentViewer::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

void TPageAttachmentViewer::ShowPrevious(TPDAUIEngineCommand&) {
  Step(-1);
}

void TPageAttachmentViewer::ShowNext(TPDAUIEngineCommand&) {
  Step(1);
}

void TPageAttachmentViewer::ShowLast(TPDAUIEngineCommand&) {
  // An empty queue gives -1, for which ShowCurrent hides the content boxes.
  current = queue.Count() - 1;
  ShowCurrent();
  UpdateLayout();
}

void TPageAttachmentViewer::ToggleMarking(TPDAUIEngineCommand&) {
  viewers::ToggleMarking(this, imgImage, btnMarker);
}

void TPageAttachmentViewer::DeleteMarkPoint(TPDAUIEngineCommand&) {
  if (imgImage != nullptr && imgImage->imageBitmap != nullptr) imgImage->imageBitmap->RemoveMarkPoint_Exif();
  Invalidate();
}

void TPageAttachmentViewer::ShowContextMenu(TPDAUIEngineCommand&) {
  if (app->EngineDoor().CanShowContextMenu() && !noMarking) viewers::OpenContextMenu(*app, this);
}

void TPageAttachmentViewer::ShowDownloadedImage(TPDAUIEngineCommand&) {
  Show(imgLoading, false);
  Show(imgImage, true);
  // A download that failed, or brought no picture, shows why nothing is there.
  if (imgImage != nullptr && imgImage->imageBitmap == nullptr) imgImage->imageBitmap = resources.GetBitmap("commonError");
  // The reduction comes before the layout update and ViewFull, so that both work with the bitmap
  // as it will be shown.
  if (imgImage != nullptr && imgImage->imageBitmap != nullptr)
    imgImage->imageBitmap->ReduceImageSizeMax(viewers::kMaxShownSide, false);
  UpdateLayout();
  if (imgImage != nullptr) imgImage->ViewFull();
}
