// uAbout's window, also the start-up splash: the artwork, the version, and
// the OK button that its timer shows. It closes only through that button.
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include "gui/about_artwork.hpp"
#include "gui/form_dialog.hpp"
#include "gui/modal_views.hpp"
#include "shell/uAbout.hpp"

namespace quorvel::gui {

void ShowAboutWindow(TfmAbout& form) {
    FormDialog d(form, "TfmAbout", FormDialog::Frame::FixedWithoutButtons, nullptr);
    d.setStyleSheet(QString("QDialog#TfmAbout { background-color: %1 }").arg(ColourName(form.colour)));
    Bindings& b = d.bind;
    auto* image1 = new QLabel(&d);
    image1->setObjectName("Image1");
    image1->setPixmap(QPixmap::fromImage(AboutArtwork(form.Image1.width, form.Image1.height)));
    image1->setGeometry(form.Image1.left, form.Image1.top, form.Image1.width, form.Image1.height);
    auto* image2 = new QLabel(&d);
    image2->setObjectName("Image2");
    image2->setPixmap(QPixmap::fromImage(AboutBadge(form.Image2.width, form.Image2.height)));
    image2->setGeometry(8, form.Image2.top, form.Image2.width, form.Image2.height);
    b.Label(&d, "Label1", form.Label1, {140, 316, 200, 28})->setAlignment(Qt::AlignCenter);
    b.Button(&d, "OkBtn", form.OkBtn, {392, 316, 80, 30}, [&] { d.Run([&] { form.OkBtnClick(); }); });

    // The box's own timer, run while the box has it on.
    QTimer timer(&d);
    timer.setObjectName("Timer1");
    QObject::connect(&timer, &QTimer::timeout, &d, [&] { d.Run([&] { form.Timer1Timer(); }); });
    b.Also([&form, &timer] {
        if (!form.Timer1.enabled) timer.stop();
        else if (!timer.isActive() || timer.interval() != form.Timer1.interval) timer.start(form.Timer1.interval);
    });
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::gui
