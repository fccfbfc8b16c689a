// The Japanese texts: the program's own, as its design gives them.
#include "platform/ui_texts.h"

namespace orvanel {

namespace {

// clang-format off
constexpr TextEntry kJapanese[] = {
    {TextId::DesignFontFace, "ＭＳ Ｐゴシック"},
    {TextId::DisplayMethodCaption, "表示方法"},
    {TextId::CentreItem, "中央"},
    {TextId::TileItem, "全体"},
    {TextId::PositionCaption, "左上端の位置(&L)"},
    {TextId::PositionCheck, "指定する(&P)"},
    {TextId::LeftLabel, "左の位置(&E)："},
    {TextId::TopLabel, "上の位置(&O)："},
    {TextId::WindowPositionButton, "左上の位置"},
    {TextId::StretchCheck, "壁紙の大きさを画面に合わせて調整する(&S)"},
    {TextId::DropLabel, "画像ファイルをドラッグ＆ドロップしてください。"},
    {TextId::PictureDialogTitle, "壁紙の設定"},
    {TextId::PictureFilter, "ビットマップ (*.bmp)|*.bmp|JPEG イメージファイル (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                            "画像ファイル (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg"},
    {TextId::FileMenu, "Orvanel(&W)"},
    {TextId::OpenItem, "Orvanelの設定(&O)..."},
    {TextId::OpenHint, "選択したヒﾞットマッフﾟファイルをOrvanelに設定します。"},
    {TextId::SameWallpaperItem, "デスクトップの壁紙と同じにする(&D)"},
    {TextId::SameWallpaperHint, "デスクトップの壁紙と同じにする|現在のデスクトップの壁紙をOrvanelに設定します。"},
    {TextId::NoWallpaperItem, "Orvanelをなしにする(&N)"},
    {TextId::NoWallpaperHint, "Orvanelをなしに設定します。"},
    {TextId::ExitItem, "終了(&X)"},
    {TextId::ExitHint, "アフﾟリケｰションを終了します。"},
    {TextId::OptionMenu, "オプション(&O)"},
    {TextId::StatusBarItem, "ステータスバー(&S)"},
    {TextId::StatusBarItemHint, "ステータスバー|ステータスバーの表示/非表示を切り換えます。"},
    {TextId::LinkItem, "ファイルに関連付けする(&E)"},
    {TextId::LinkHint, "ファイルに関連付けする|ファイルに関連付けする/しないを切り換えます。（bmp,jpg,jpeg）"},
    {TextId::HelpMenu, "ヘルフﾟ(&H)"},
    {TextId::HelpTopicsItem, "トヒﾟックの検索(&H)"},
    {TextId::HelpTopicsHint, "ヘルフﾟの目次を表示します。"},
    {TextId::HomePageItem, "作者のホームページ(&O)..."},
    {TextId::HomePageHint, "Xarbelにある作者のホームページに接続します。"},
    {TextId::AboutItem, "ハﾞｰシﾞョン情報(&A)..."},
    {TextId::AboutHint, "フﾟロクﾞラム情報、ハﾞｰシﾞョン、著作権を表示します。"},
    {TextId::WindowHint, "|[F1]キーでヘルプを表示します。"},
    {TextId::DisplayMethodHint, "|画像の表示方法を指定します。"},
    {TextId::PositionHint, "|画像の左上端の位置を指定します。"},
    {TextId::PositionCheckHint, "|チェックすると画像の左上端を指定します。"},
    {TextId::LeftLabelHint, "|画像の左の位置を指定します。"},
    {TextId::LeftEditHint, "|画像の左の位置を指定します。（一番左が0です）"},
    {TextId::TopLabelHint, "|画像の上の位置を指定します。"},
    {TextId::TopEditHint, "|画像の上の位置を指定します。（一番上が0です）"},
    {TextId::WindowPositionHint, "|現在のウィンドウの左上の位置を代入します。"},
    {TextId::StretchHint, "|表示方法を中央に選択した場合、チェックすると画面の大きさに拡大縮小します。"},
    {TextId::StatusBarHint, "|【ステータスバー】　ヒントを表示します。"},
    {TextId::AboutCaption, "ﾊﾞｰｼﾞｮﾝ情報"},
    {TextId::AboutComments, "Orvanelを設定します。"},
    {TextId::ErrorCaption, "エラー"},
    {TextId::LastResortCaption, "アプリケーション エラー"},
    {TextId::LastResortOrigin, "%1 がモジュール %2 の %3 で発生しました。"},
    {TextId::CannotOpenFile, "ファイル \"%1\". %2 は開けません"},
    {TextId::CannotCreateFile, "ファイル \"%1\". %2 を作成できません"},
    {TextId::CannotDeleteFile, "ファイル \"%1\". %2 は削除できません"},
    {TextId::CannotRemoveFolder, "フォルダー \"%1\". %2 は削除できません"},
    {TextId::FolderOthersCanChange, "フォルダー \"%1\" は Administrators と SYSTEM 以外も変更できるため使用できません"},
    {TextId::FolderNotPlain, "フォルダー \"%1\" はリンクであるか、フォルダーではないため使用できません"},
    {TextId::StreamWriteError, "ストリームへの書き込みエラー"},
    {TextId::StreamOutOfMemory, "メモリストリームの拡大中にメモリが足りなくなりました"},
    {TextId::NoCommonAppDataFolder, "共有のアプリケーション データ フォルダーがありません"},
    {TextId::CannotWriteSettings, "%1 に書き込めません"},
    {TextId::ValueNotSet, "'%1' の設定に失敗しました"},
    {TextId::ValueNotDeleted, "'%1' の削除に失敗しました"},
    {TextId::ValueNotRead, "'%1' の取得に失敗しました"},
    {TextId::ValueOfWrongType, "'%1' のデータ型が不正です"},
    {TextId::PercentInProgramPath, "プログラムのパス \"%1\" に % が含まれるため、ファイルに関連付けできません"},
    {TextId::VerbNotRemoved, "エクスプローラーのコマンド \"Orvanel\" を %1 のファイルの種類から削除できません"},
    {TextId::OutOfSystemResources, "システム リソースが足りません"},
    {TextId::JpegError, "JPEG エラー #%1"},
    {TextId::LogonPictureTooLarge, "ログオン画面の画像を %1 バイト未満にできません"},
    {TextId::LockBusy, "ほかの Orvanel がログオン画面を変更しているため、%1 秒待っても変更を始められません"},
    {TextId::LockNotCreated, "ログオン画面を変更するためのロックを作成できません"},
    {TextId::LockNotOpened, "ログオン画面を変更するためのロック \"%1\" を開けません"},
    {TextId::KeyIsLink, "キー \"%1\" はリンクであるため使用できません"},
    {TextId::KeyOthersCanChange, "キー \"%1\" は Administrators と SYSTEM 以外も変更できるため使用できません"},
};
// clang-format on
static_assert(HoldsEveryTextInOrder(kJapanese),
              "the Japanese table lacks a text or is out of order");

} // namespace

const char* JapaneseText(TextId id) {
    return kJapanese[static_cast<std::size_t>(id)].text;
}

} // namespace orvanel
