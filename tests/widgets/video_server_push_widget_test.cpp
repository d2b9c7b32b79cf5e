// The viewer as a widget, without a screen.

#include "orbelcast/video_server_push_widget.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "dispatch/control_class.h"
#include "fakes/fake_platform.h"
#include "fakes/run_loop.h"
#include "fakes/scripted_server.h"
#include "fakes/small_jpeg.h"
#include "orbelcast/player_widget.h"
#include "platform/jpeg_decoder.h"
#include "viewer/video_server_push.h"
#include "widgets/picture_widgets.h"
#include "widgets/qt_platform.h"

namespace orbelcast {
namespace {

using fakes::ScriptedServer;
using std::chrono::milliseconds;
using testing::ElementsAre;

class WidgetTest : public testing::Test {
 protected:
  bool Run(
      milliseconds time, const std::function<bool()>& done = [] { return false; }) {
    return fakes::RunLoop(platform.Get().loop.Queue(), time, done);
  }
  template <typename Widget>
  Widget* Child(const char* name) {
    return widget->findChild<Widget*>(QString::fromLatin1(name));
  }

  QtPlatform platform;
  std::unique_ptr<VideoServerPushWidget> widget = std::make_unique<VideoServerPushWidget>(platform.Get());
};

// The widgets' headers are written by hand.
TEST(WidgetInterfaceTest, EveryMemberOfAnInterfaceIsAMemberOfItsWidget) {
  for (const auto& [meta, name] : {std::pair(&VideoServerPushWidget::staticMetaObject, "VideoServerPush"),
                                   std::pair(&PlayerWidget::staticMetaObject, "UserControl1")}) {
    const ControlInterface& described = server::FindClass(name)->interface;
    std::set<std::string, std::less<>> methods;
    for (int i = 0; i < meta->methodCount(); ++i) methods.insert(meta->method(i).name().toStdString());
    for (const PropertyEntry& property : described.properties) {
      const int index = meta->indexOfProperty(property.name.data());
      ASSERT_GE(index, 0) << property.name;
      EXPECT_EQ(meta->property(index).isWritable(), property.writable) << property.name;
    }
    for (const MethodEntry& method : described.methods) EXPECT_TRUE(methods.contains(method.name)) << method.name;
    for (const EventEntry& event : described.events) EXPECT_TRUE(methods.contains(event.name)) << event.name;
  }
}

TEST_F(WidgetTest, TextsFromAServerAreShownAsPlainTextWhateverTheyHold) {
  widget->Control().lStatus.Caption = std::string("a\xff\xfe<b>\x01\r\nsecond line");
  const auto* label = Child<QLabel>("lStatus");
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_TRUE(label->text().endsWith(QString::fromUtf8("<b>\uFFFD\nsecond line")));
}

// Ties between two pixels go to the even one. The picture's own memory is painted.
TEST_F(WidgetTest, AChildLiesAtItsPlaceByTheScreensOwnScale) {
  fakes::FakeScreen screen;
  screen.twips_x = 8;
  screen.twips_y = 12;
  PictureBox box;
  Place(box, 20, 30, 800, 1200);
  PictureWidget picture(box, screen, nullptr);
  EXPECT_EQ(picture.geometry(), QRect(2, 2, 100, 100));
  EXPECT_EQ(SizeInTwips(picture, screen), std::pair(800.0f, 1200.0f));
  box.Canvas().Fill(Rgb(200, 100, 50));
  EXPECT_EQ(static_cast<const void*>(picture.View().constBits()),
            static_cast<const void*>(box.Image().Pixels().data()));
  EXPECT_EQ(picture.grab().toImage().pixelColor(20, 20), QColor(200, 100, 50));
}

/// A picture in one colour that notes how it is drawn.
struct Plain final : UnseenPicture {
  bool DrawOn(Surface& surface) override {
    surface.Fill(kColor);
    return true;
  }
  bool DrawInto(const PixelMemory& memory, const Surface& /*surface*/) override {
    for (int y = 0; y < memory.rows; ++y) std::fill_n(memory.first + y * memory.stride, memory.width, 0xff3264c8);
    rows = memory.rows;
    return !damaged;
  }
  static constexpr Color kColor = Rgb(0x32, 0x64, 0xc8);
  bool damaged = false;
  int rows = 0;
};

TEST_F(WidgetTest, APictureIsDrawnStraightOntoTheWindowExceptWhereItCannotBe) {
  QWidget window;
  window.resize(60, 50);
  PictureBox box;
  Place(box, 150, 150, 600, 450);
  PictureWidget picture(box, platform.Get().screen, &window);
  QWidget strip(&picture);
  strip.setAttribute(Qt::WA_OpaquePaintEvent);
  strip.setGeometry(0, 20, 40, 10);
  const auto show = [&](bool damaged) {
    auto unseen = std::make_shared<Plain>();
    unseen->damaged = damaged;
    box.Canvas().DrawWhenSeen(unseen, 0, 0, 40, 30);
    box.Refresh();
    window.repaint();
    return unseen;
  };
  const auto pixel = [&](int x, int y) {
    return static_cast<const QImage*>(window.backingStore()->paintDevice())->pixelColor(x, y);
  };
  const QColor blue(0x32, 0x64, 0xc8);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(show(false)->rows, 20);
  EXPECT_EQ(box.Image().Memory(), nullptr);
  EXPECT_EQ(pixel(10, 10), blue);
  EXPECT_EQ(pixel(49, 29), blue);
  EXPECT_NE(pixel(9, 10), blue);
  EXPECT_NE(pixel(50, 29), blue);
  box.Canvas().Fill(Rgb(1, 2, 3));
  strip.hide();
  EXPECT_EQ(show(true)->rows, 30);  // A damaged one has left anything: all is painted again.
  EXPECT_NE(box.Image().Memory(), nullptr);
}

TEST_F(WidgetTest, PressesReachTheHostAndARightClickOnTheStripOpensTheMenu) {
  std::vector<int> buttons;
  QObject::connect(widget.get(), &VideoServerPushWidget::MouseDown, [&](short button) { buttons.push_back(button); });
  QTest::mousePress(Child<QWidget>("VideoStream"), Qt::RightButton);
  QTest::mousePress(Child<QWidget>("VideoStream"), Qt::LeftButton);
  EXPECT_THAT(buttons, ElementsAre(1));

  widget->setShowBandwidth(true);
  widget->show();
  QTest::mousePress(Child<QWidget>("lStatus"), Qt::RightButton);
  auto* menu = widget->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 5);
  EXPECT_TRUE(menu->actions()[0]->isChecked());
  EXPECT_TRUE(menu->actions()[3]->isSeparator());
  menu->actions()[1]->trigger();
  EXPECT_TRUE(widget->Control().Menux[1].Checked);
}

TEST_F(WidgetTest, ADropReachesTheHostWhoseAnswerGoesBack) {
  std::string told;
  int answer = 0;
  QObject::connect(widget.get(), &VideoServerPushWidget::OLEDragDrop,
                   [&](const QMimeData* data, int& effect, short button, short shift, float x, float y) {
                     told = data->data(QStringLiteral("text/x-camera")).toStdString();
                     for (const float number : {0.0f + effect, 0.0f + button, 0.0f + shift, x, y})
                       told += " " + std::to_string(std::lround(number));
                     effect = answer;
                   });
  QMimeData data;
  data.setData(QStringLiteral("text/x-camera"), QByteArray("Yard\0!", 6));
  auto* video = Child<QWidget>("VideoStream");
  const auto drop = [&] {
    QDragEnterEvent enter(QPoint(10, 20), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(video, &enter);
    QDropEvent event(QPointF(10, 20), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::AltModifier);
    event.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(video, &event);
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
  };
  for (const Qt::DropAction action : {Qt::IgnoreAction, Qt::CopyAction, Qt::MoveAction}) {
    answer = action;  // none, 1 and 2
    EXPECT_EQ(drop(), action);
  }
  EXPECT_EQ(told, std::string("Yard\0! 1 1 4 150 300", 20));
}

TEST_F(WidgetTest, ThePictureOnTheClipboardIsThatOfTheControl) {
  Clipboard& clipboard = platform.Get().clipboard;
  const Surface& card = widget->Control().Mira.Picture();
  EXPECT_EQ(card.Memory(), nullptr);  // It is decoded when somebody looks.
  widget->ImageOnClipboard();
  const QImage image = QApplication::clipboard()->image();
  ASSERT_EQ(image.size(), QSize(card.Width(), card.Height()));
  for (int x = 0; x < card.Width(); ++x) {
    const Color color = card.Point(x, card.Height() / 2);
    ASSERT_EQ(clipboard.Picture().Point(x, card.Height() / 2), color);
    ASSERT_EQ(image.pixelColor(x, card.Height() / 2), QColor(RedOf(color), GreenOf(color), BlueOf(color)));
  }
}

TEST_F(WidgetTest, DeletedInTheMiddleOfAWaitOrASignalItEndsCleanly) {
  ScriptedServer dead([](const std::string&, ScriptedServer::Connection& to) { to.Never(); });
  widget->RunHandler([&] { widget->Connect(QString::fromStdString(dead.Url())); });
  Run(milliseconds(100));
  widget.reset();
  Run(milliseconds(50));

  auto* doomed = new VideoServerPushWidget(platform.Get());
  QObject::connect(doomed, &VideoServerPushWidget::ConnectionFailed, [doomed] { delete doomed; });
  const QPointer<VideoServerPushWidget> watch(doomed);
  doomed->RunHandler([doomed] { doomed->Connect(QStringLiteral("http://127.0.0.1:1/")); });
  Run(milliseconds(2000), [&] { return watch.isNull(); });
  EXPECT_TRUE(watch.isNull());

  // A widget that ends before its control leaves it alone.
  const auto control = VideoServerPush::Create(platform.Get());
  widget = std::make_unique<VideoServerPushWidget>(platform.Get(), control, nullptr);
  EXPECT_TRUE(control->Events.Status.HasListeners());
  widget.reset();
  EXPECT_FALSE(control->Events.Status.HasListeners() || control->VideoStream.Refreshed.HasListeners());
}

class StreamTest : public WidgetTest {
 protected:
  void Connect() {
    widget->setFrameRate(30);  // so many steps a second may ask for a picture
    widget->RunHandler([this] { widget->Connect(QString::fromStdString(server.Url())); });
    Run(milliseconds(5000), [&] { return widget->Control().VideoStream.Visible.Get(); });
    widget->ToogleClock(false);
  }
  /// Whether a step of the stream asks for a picture, once the loop has had its turn.
  bool Streams() {
    QCoreApplication::processEvents();
    const std::size_t before = server.Requests().size();
    widget->Pulse();
    return server.Requests().size() > before;
  }

  ScriptedServer server{fakes::AnswerBytes(200, fakes::SmallJpeg())};
};

TEST_F(StreamTest, OutlivesAHideThatIsFollowedByAShow) {
  QMainWindow window;
  auto* dock = new QDockWidget;
  auto* tabs = new QTabWidget;
  auto* viewer = widget.get();
  dock->setWidget(tabs);
  tabs->addTab(viewer, QStringLiteral("camera"));
  tabs->addTab(new QWidget, QStringLiteral("other"));
  window.addDockWidget(Qt::LeftDockWidgetArea, dock);
  window.show();
  Connect();
  for (const bool floating : {true, false}) {
    dock->setFloating(floating);
    EXPECT_TRUE(Streams());
  }
  for (const int tab : {1, 0}) tabs->setCurrentIndex(tab);
  EXPECT_TRUE(Streams());
  viewer->setParent(&window);
  viewer->show();
  EXPECT_TRUE(Streams());
  viewer->hide();
  EXPECT_FALSE(Streams());
  viewer->setParent(nullptr);
}

// As a form sets it: before the other properties, and without code.
TEST_F(StreamTest, ShowsTheCameraThatItsUrlNames) {
  const QString camera = QString::fromStdString(server.Url());
  std::vector<std::string> urls;
  QObject::connect(widget.get(), &VideoServerPushWidget::urlChanged,
                   [&] { urls.push_back(widget->url().section(QLatin1Char('/'), -1).toStdString()); });
  const auto streams = [&] { return Run(milliseconds(3000), [&] { return widget->URL() == widget->url(); }); };
  widget->setProperty("url", QStringLiteral("http://127.0.0.1:1/unused"));
  widget->setProperty("url", camera + QStringLiteral("a"));
  widget->setProperty("FrameRate", 30);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(streams());
  // The host's own word is a newer one.
  widget->setUrl(camera + QStringLiteral("b"));
  widget->RunHandler([&] { widget->Connect(camera + QStringLiteral("c")); });
  widget->Connect(QStringLiteral("rtsp://127.0.0.1/ignored"));
  EXPECT_TRUE(streams());
  widget->setUrl({});
  EXPECT_TRUE(streams());
  widget->RunHandler([&] { widget->Connect(camera + QStringLiteral("d")); });
  widget->Disconnect();
  EXPECT_THAT(urls, ElementsAre("unused", "a", "b", "c", "", "d", ""));
  for (const std::string& request : server.Requests()) EXPECT_EQ(request.find(" /b"), std::string::npos);

  // A camera that did not answer is tried again; what was hidden, and what is set meanwhile, waits until it is shown.
  int failures = 0;
  QObject::connect(widget.get(), &VideoServerPushWidget::ConnectionFailed, [&] { ++failures; });
  for (const int tries : {1, 2}) {
    widget->setUrl(QStringLiteral("http://127.0.0.1:1/"));
    EXPECT_TRUE(Run(milliseconds(3000), [&] { return failures == tries; }));
  }
  widget->show();
  for (const char* const shown_next : {"", "e"}) {
    widget->setUrl(camera);
    EXPECT_TRUE(Run(milliseconds(3000), [&] { return widget->Control().VideoStream.Visible.Get(); }));
    widget->ToogleClock(false);
    widget->hide();
    EXPECT_FALSE(Streams());
    widget->setUrl(camera + QLatin1String(shown_next));
    const std::size_t before = server.Requests().size();
    Run(milliseconds(50));
    EXPECT_EQ(server.Requests().size(), before);
    widget->show();
    EXPECT_TRUE(Run(milliseconds(3000), [&] { return server.Requests().size() > before; }));
    EXPECT_EQ(fakes::TargetOf(server.Requests().back()), std::string("/") + shown_next);
  }
}

TEST_F(StreamTest, TellsEachNewFrameWithoutDecodingIt) {
  Connect();
  widget->show();
  std::vector<QSize> pictures;
  const auto connection = QObject::connect(widget.get(), &VideoServerPushWidget::NewFrame,
                                           [&] { pictures.push_back(widget->GetPicture().size()); });
  widget->Pulse();
  widget->resize(widget->size() + QSize(10, 10));  // draws the frame again, which makes it no newer
  widget->Pulse();
  EXPECT_THAT(pictures, ElementsAre(QSize(16, 16), QSize(16, 16)));
  QObject::disconnect(connection);
  // A handler that ends the viewer is told no further picture; a picture of the host's outlives the viewer.
  QImage kept;
  QObject::connect(widget.get(), &VideoServerPushWidget::NewFrame, [&] {
    kept = widget->GetPicture();
    widget.reset();
  });
  widget->Pulse();
  ASSERT_EQ(widget, nullptr);
  EXPECT_EQ(kept.copy().size(), QSize(16, 16));
}

QStringList* warnings = nullptr;

TEST_F(WidgetTest, WarnsOfAddressesThatItIgnoresAndKeepsTheirSecrets) {
  QStringList said;
  warnings = &said;
  const auto before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (qstrcmp(context.category, "orbelcast.viewer") == 0) warnings->append(text);
  });
  widget->Connect(QStringLiteral("rtsp://ann:s3cret@camera/s3cret"));
  widget->Connect({});
  widget->MultiCamView({});
  widget->MultiCamView(QStringLiteral("http://127.0.0.1:1/s3cret"));
  widget->setUrl(QStringLiteral("camera.local/s3cret"));
  Run(milliseconds(20));
  qInstallMessageHandler(before);
  ASSERT_EQ(said.size(), 5);
  EXPECT_TRUE(said[0].contains(QStringLiteral("\"rtsp://camera/…\"")));
  EXPECT_TRUE(said[3].contains(QStringLiteral("line end")));
  EXPECT_TRUE(said[4].contains(QStringLiteral("\"camera.local/…\"")));
  EXPECT_FALSE(said.join(QString()).contains(QStringLiteral("s3cret")));
}

TEST_F(StreamTest, GivesItsPictureAsImageAsBytesAndOnAnyPaintDevice) {
  EXPECT_TRUE(widget->GetPicture().isNull());
  Connect();
  EXPECT_EQ(widget->GetPictureArray().toStdString(), fakes::SmallJpeg());
  const QImage picture = widget->GetPicture();
  ASSERT_EQ(picture.size(), QSize(16, 16));
  QImage target(100, 100, QImage::Format_RGB32);
  target.fill(Qt::white);
  widget->RenderPicture(&target, 10, 20);
  EXPECT_EQ(target.pixelColor(9, 19), picture.pixelColor(8, 8));
  EXPECT_EQ(target.pixelColor(10, 0), QColor(Qt::white));
  EXPECT_EQ(target.pixelColor(0, 20), QColor(Qt::white));
  widget->RenderPicture(nullptr);
}

}  // namespace
}  // namespace orbelcast
