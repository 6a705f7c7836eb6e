// End-to-end tests for logs in any language robocopy writes: whole runs in many languages (some
// with words of our own), in their code pages and as UTF-16LE, and the real logs of the shared
// folder, when it is there.
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <vector>

#include "tests/process.h"
#include "tests/text_forms.h"

namespace {

using Messages = std::vector<std::string>;

// utf8 in the encoding named (as iconv names it); "UTF-16LE" gets the mark FF FE in front.
std::string Encode(const std::string& utf8, const std::string& encoding) {
  iconv_t cd = iconv_open(encoding.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "no iconv for " << encoding;
    return utf8;
  }
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* to = out.data();
  size_t to_left = out.size();
  if (iconv(cd, &in, &in_left, &to, &to_left) == static_cast<size_t>(-1)) {
    ADD_FAILURE() << encoding << " cannot hold " << utf8;
  }
  iconv_close(cd);
  out.resize(out.size() - to_left);
  return encoding == "UTF-16LE" ? "\xff\xfe" + out : out;
}

// What LogSift writes for decoded UTF-16 text: UTF-8, or under a Windows runner its OEM code
// page 437, which holds none of the characters of the languages run that way ("?" each).
std::string NativeOf(const std::string& utf8) {
  if (!UnderWindowsRunner()) return utf8;
  std::string out;
  for (char c : utf8) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) out += c;
    else if (b >= 0xC0) out += '?';  // a lead byte: one character
  }
  return out;
}

// The words of one language, each label with its separator. Where no real log of a language
// was at hand, the words are our own: LogSift reads the layout, not the words.
struct Language {
  const char* name;
  const char* encoding;  // its OEM code page
  bool on_437;           // its UTF-16 log is checked under a Windows runner too (no letter in 437)
  std::string banner, started, source, dest, files, options, heading, dirs_row, files_row, bytes_row, error,
      server, word;
};

std::vector<Language> Languages() {
  return {
      {"French", "CP850", false, "Copie de fichiers robuste pour Windows", "Démarrage :", "Source :", "Dest :",
       "Fichiers :", "Options :", "Total     Copié    IgnoréDiscordance     ÉCHEC    Extras",
       "Rép :", "Fichiers :", "Octets :", "ERREUR", "café", "accès"},
      {"Spanish", "CP850", false, "Copia robusta de archivos para Windows", "Iniciado :", "Origen :", "Destino :",
       "Archivos:", "Opciones:", "Total   Copiado   OmitidoNo coincidencia     ERROR    Extras", "Director.:",
       "Archivos:", "Bytes:", "ERROR", "señal", "añadir"},
      {"Portuguese", "CP850", false, "Robust File Copy para Windows", "Iniciado:", "Origem :", "Destino :",
       "Arquivos:", "Opções:", "Total   Copiada  IgnoradaIncompatibilidade     FALHA    Extras",
       "Diretórios:", "Arquivos:", "Bytes:", "ERRO", "ação", "não"},
      {"Italian", "CP850", false, "Copia affidabile di file per Windows", "Avvio :", "Origine :", "Destinazione :",
       "File :", "Opzioni :", "Totale   Copiati   Ignorati Discordanza   ERRORI    Extra", "Directory :", "File :",
       "Byte :", "ERRORE", "città", "perché"},
      {"Polish", "CP852", false, "Niezawodne kopiowanie plików", "Rozpoczęto :", "Źródło :",
       "Miejsce docelowe :", "Pliki :", "Opcje :", "Razem  Skopiowano  Pominięto  Niezgodne  BŁĄD  Dodatki",
       "Katalogi :", "Pliki :", "Bajty :", "BŁĄD", "żółw", "dostęp"},
      {"German", "CP850", false, "Zuverlässiges Kopieren von Dateien", "Gestartet :", "Quelle :", "Ziel :",
       "Dateien :", "Optionen :",
       "Insgesamt   KopiertÜbersprungenKeine Übereinstimmung    FEHLER    Extras", "Verzeich.:",
       "Dateien:", "Bytes:", "FEHLER", "Bühne", "Größe"},
      {"Russian", "CP866", true, "Надежное копирование",
       "Начало:", "Источник :",
       "Назначение =", "Файлы:",
       "Параметры:",
       "ВсегоСкопировано "
       "Пропущено      СБОЙ",
       "Каталогов :", "Файлов :",
       "Байт :", "ОШИБКА", "сервер",
       "проба"},
      {"Japanese", "CP932", true, "Windows の堅牢なファイル コピー",
       "開始:", "コピー元 :", "コピー先 :", "ファイル:",
       "オプション:",
       "合計     コピー済み      スキップ       不一致        失敗    Extras",
       "ディレクトリ:", "ファイル:", "バイト:",
       "エラー", "サーバ", "試験"},
      {"Simplified Chinese", "GBK", true, "Windows 的可靠文件复制", "开始时间:",
       "源:", "目标:", "文件:", "选项:",
       "总数        复制        跳过       不匹配        失败        其他",
       "目录:", "文件:", "字节:", "错误", "服务器", "测试"},
      {"Traditional Chinese", "BIG5", true, "Windows 的強大檔案複製", "開始:",
       "來源 :", "目的地 =", "檔案 :", "選項 :",
       "總計        複製        略過       不符        失敗        其他",
       "目錄 :", "檔案 :", "位元組 :", "錯誤", "伺服器",
       "測試"},
      {"Korean", "CP949", true, "Windows용 견고한 파일 복사", "시작됨:",
       "원본 :", "대상 :", "파일 :", "옵션 :",
       "전체       복사됨      건너 뜀       불일치        실패        추가",
       "디렉터리 :", "파일 :", "바이트 :", "오류", "서버",
       "시험"},
      // Two languages of our own, in ASCII and in a double-byte code page.
      {"Invented, ASCII", "CP437", false, "Stevig Kopeer fa Windows", "Bigin :", "Ursprang :", "Malbo :", "Fyler :",
       "Optul :", "Tutu    Kopad    Sprang    Ulik    Fiasko    Ekstra", "Mapper :", "Fyler :", "Bitar :", "FEYL",
       "brolo", "gronk"},
      {"Invented, double-byte", "GBK", true, "Windows 稳固抄写", "起初 :",
       "起点 :", "终点 =", "档 :", "设置 :",
       "全部    已抄    略去    差异    坏    额外", "夹 :", "档 :",
       "量 :", "故障", "库房", "纸箱"},
  };
}

// Each count right-aligned in a field of 10, after the row's label, as robocopy writes them.
std::string Counts(const std::string& label, std::vector<int> counts) {
  std::string row = "   " + label;
  for (int c : counts) {
    std::string n = std::to_string(c);
    row += std::string(10 - n.size(), ' ') + n;
  }
  return row + "\r\n";
}

const std::string kDashes = "-------------------------------------------------------------------------------\r\n";

// A whole run with a network destination, a file line, an error robocopy retries and a summary
// with one failed file; then a second run, to another server, cut short after its file lines.
std::string LogOf(const Language& l) {
  auto header = [&](const std::string& server) {
    return "\r\n" + kDashes + "   ROBOCOPY     ::     " + l.banner + "\r\n" + kDashes + "\r\n  " + l.started +
           " 2026/12/11 02:00:01\r\n\r\n   " + l.source + " C:\\data\\\r\n     " + l.dest + " \\\\" + server +
           "\\share\\\r\n\r\n    " + l.files + " *.*\r\n\r\n  " + l.options +
           " *.* /S /E /DCOPY:DA /COPY:DAT /R:1 /W:5\r\n\r\n" + kDashes + "\r\n" +
           "\t                   2\tC:\\data\\\r\n\t    New File  \t\t    1024\ta.txt\r\n";
  };
  std::string error = "2026/12/11 02:00:07 " + l.error + " 5 (0x00000005) " + l.word + " C:\\data\\x.txt\r\n" +
                      l.word + " " + l.word + ".\r\r\n";
  return header(l.server) + error + "\r\n" + error + "\r\n" + kDashes + "\r\n               " + l.heading + "\r\n" +
         Counts(l.dirs_row, {1, 0, 1, 0, 0, 0}) + Counts(l.files_row, {10, 8, 1, 0, 1, 0}) +
         "   " + l.bytes_row + "    10.0 k     8.0 k     1.0 k         0     1.0 k         0\r\n\r\n" +
         header(l.server + "2") + "\t    New File  \t\t    2048\tb.txt\r\n";
}

Messages VerdictsOf(const Language& l) {
  return {"Err 5 " + l.word + " C:\\data\\x.txt", "Err " + l.server + " *.* 10 files : 8 Copied 1 Skipped 1 Failed",
          "Err " + l.server + "2 *.* no summary found"};
}

TEST(EndToEndLanguages, WholeRunsInTheirCodePagesAndInUtf16) {
  std::string dir = MakeTempDir();
  for (const Language& l : Languages()) {
    SCOPED_TRACE(l.name);
    std::string log = LogOf(l);
    Messages want_cp, want_utf16;
    for (const std::string& v : VerdictsOf(l)) {
      want_cp.push_back(Encode(v, l.encoding));
      want_utf16.push_back(NativeOf(v));
    }
    std::string why;
    WriteFile(dir + "/cp.log", Encode(log, l.encoding));
    ProcessResult r = RunLogSiftProcess({dir + "/cp.log"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(MatchesVerdicts(r.out, want_cp, &why)) << why;

    // A Windows runner decodes UTF-16 to code page 437: the words become "?", the layout stays.
    if (UnderWindowsRunner() && !l.on_437) continue;
    WriteFile(dir + "/utf16.log", Encode(log, "UTF-16LE"));
    r = RunLogSiftProcess({dir + "/utf16.log"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(MatchesVerdicts(r.out, want_utf16, &why)) << why;

    // Without the mark, as /UNILOG+ writes a log it creates.
    WriteFile(dir + "/unilog.log", Encode(log, "UTF-16LE").substr(2));
    r = RunLogSiftProcess({dir + "/unilog.log"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(MatchesVerdicts(r.out, want_utf16, &why)) << why;

    // Appended to a log in the code page, and the other way round: each run in its own form.
    std::string later = log;
    for (size_t at = later.find("x.txt"); at != std::string::npos; at = later.find("x.txt", at)) {
      later[at] = 'y';  // not a repeat of the error before
    }
    Messages want_cp_then_utf16 = want_cp, want_utf16_then_cp = want_utf16;
    for (const std::string& v : VerdictsOf(l)) {
      std::string w = v;
      if (w.find("x.txt") != std::string::npos) w.replace(w.find("x.txt"), 5, "y.txt");
      want_cp_then_utf16.push_back(NativeOf(w));
      want_utf16_then_cp.push_back(Encode(w, l.encoding));
    }
    WriteFile(dir + "/mixed.log", Encode(log, l.encoding) + Encode(later, "UTF-16LE").substr(2));
    r = RunLogSiftProcess({dir + "/mixed.log"});
    EXPECT_TRUE(MatchesVerdicts(r.out, want_cp_then_utf16, &why)) << why;
    WriteFile(dir + "/mixed.log", Encode(log, "UTF-16LE") + Encode(later, l.encoding));
    r = RunLogSiftProcess({dir + "/mixed.log"});
    EXPECT_TRUE(MatchesVerdicts(r.out, want_utf16_then_cp, &why)) << why;
  }
}

// FNV-1a, 64 bits, over each message and a LF after it.
uint64_t HashOf(const Messages& messages) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const std::string& m : messages) {
    for (char c : m + "\n") {
      h ^= static_cast<unsigned char>(c);
      h *= 0x100000001b3ull;
    }
  }
  return h;
}

// A verdict without the texts that come from the log: its class, then the error code of an
// error line, or the counts of a summary line (from the number before the first " file").
std::string ShapeOf(const std::string& message) {
  std::string shape = message.substr(0, 3);
  const std::string no_summary = " no summary found";
  if (message.size() > no_summary.size() && message.compare(message.size() - no_summary.size(), no_summary.size(), no_summary) == 0) {
    return shape + no_summary;
  }
  size_t file = message.find(" file");
  size_t digits = file;
  while (file != std::string::npos && digits > 0 &&
         isdigit(static_cast<unsigned char>(message[digits - 1]))) {
    --digits;
  }
  if (file != std::string::npos && digits < file) return shape + " " + message.substr(digits);
  return shape + " " + message.substr(4, message.find(' ', 4) - 4);
}

// The real logs of the shared folder. Their verdicts hold paths and server names of other
// people's machines, so only their shapes and a hash of all their bytes are written down here.
TEST(EndToEndLanguages, RealLogs) {
  struct Log {
    const char* name;
    uint64_t hash;
    Messages shapes;
  } logs[] = {
      {"en-2014-mt8-unc-7245-new-files-progress-cr.log",
       0xb5aad7faf405478cull,
       {"Inf 7245 files copied ok "}},
      {"en-turkish-locale-speed-grouping-lf.log", 0x01e2042555bfb8b6ull, {"Inf 46108 files copied ok "}},
      // "Dest =" sets the label; the run has no summary, and says so.
      {"en-unc-unreachable-dest-equals-errors-no-summary.txt",
       0x255a8f1dd541c005ull,
       {"Err 53", "Err 53", "Err 53", "Err no summary found"}},
      // Robocopy refused the options: a header, the usage text, no summary.
      {"en-usage-error-manage-auditing-lf.log", 0x1398d54e696275ecull, {"Err :", "Err no summary found"}},
      {"en-utf16le-bom-17-runs-polish-dates.log",
       0xfeba06c118697b76ull,
       {"Wrn 1 file skipped (equal)", "Wrn 17 files skipped (equal)", "Wrn 71 files skipped (equal)",
        "Wrn 4169 files skipped (equal)", "Wrn 25 files skipped (equal)", "Wrn 96 files skipped (equal)",
        "Wrn 931 files skipped (equal)", "Wrn 3 files skipped (equal)", "Wrn 116 files skipped (equal)",
        "Wrn 11 files skipped (equal)", "Wrn 3 files skipped (equal)", "Wrn 6 files skipped (equal)",
        "Wrn 664 files skipped (equal)", "Wrn 1 file copied ok 5 files skipped (equal)",
        "Wrn 3 files skipped (equal)", "Wrn 265 files skipped (equal)",
        "Wrn 9 files copied ok 26636 files skipped (equal)"}},
      {"en-utf16le-bom-exc-files-nfl-ndl.log",
       0xd3c3078cda8ccd85ull,
       {"Wrn 6743 files copied ok 12 files skipped (equal)"}},
      // The heading holds "ERROR ": a heading, not an error line.
      {"es-cp850-lf-heading-contains-ERROR.log",
       0x11eec83f3a297e3dull,
       {"Wrn 651 files copied ok 52 files skipped (equal)"}},
      {"es-cp850-mir-mt32-error32-deleting-own-log.log",
       0x75afbbe38b6263daull,
       {"Err 32", "Inf 947 files copied ok "}},
      // The summary row has a NBSP before its colon.
      {"fr-cp850-nbsp-colons-localized-summary.log", 0xc83ad3d09e157343ull, {"Inf 41 files copied ok "}},
      // Two runs with "=" and error 67 each (the two errors take turns, so both count again) and
      // no summary, then error 1231 on three files and a failed file, then seven clean runs.
      {"ja-cp932-10-runs-error1231-retries-retry-limit-failed1.log",
       0xee7e311afddd4117ull,
       {"Err 67", "Err 67", "Err no summary found", "Err 67", "Err 67", "Err no summary found", "Err 1231", "Err 1231", "Err 1231",
        "Err 11754 files : 11753 Copied 1 Failed 9 Extras",
        "Wrn 37 files copied ok 11717 files skipped (equal)",
        "Wrn 6221 files copied ok 5534 files skipped (equal)",
        "Wrn 576 files copied ok 11178 files skipped (equal)",
        "Wrn 9 files copied ok 11646 files skipped (equal)", "Wrn 13077 files skipped (equal)",
        "Wrn 13077 files skipped (equal)", "Wrn 23909 files skipped (equal)"}},
      // Six runs: two fail at the start with error 67 and have no summary.
      {"ja-cp932-batch-wrapper-lines-6-runs-dest-equals-error67.log",
       0x749040326755fccbull,
       {"Err 67", "Err 67", "Err no summary found", "Wrn 576 files copied ok 11160 files skipped (equal)", "Err 67",
        "Err 67", "Err no summary found", "Wrn 576 files copied ok 11160 files skipped (equal)", "Wrn 11736 files skipped (equal)",
        "Wrn 11736 files skipped (equal)"}},
      {"ja-cp932-error2-no-summary.log", 0x3f558f01aa707e82ull, {"Err 2", "Err no summary found"}},
      {"ja-cp932-move-mt32-error32-after-summary.log",
       0x96743bba93316326ull,
       {"Inf 229 files copied ok ", "Err 32"}},
      {"ko-cp949-38446-new-files-progress-cr.log", 0x79758244d163b135ull, {"Inf 38446 files copied ok "}},
      {"ptbr-cp850-destino-label-speed-grouping.log", 0x8f9aab4620dcb73aull, {"Inf 46 files copied ok "}},
      {"ptbr-cp850-localized-summary-progress-cr.log",
       0xfe5a2ecb6bb95cdaull,
       {"Wrn 12 files copied ok 4 files skipped (equal)"}},
      // Four error lines with one text, and "=" for the destination.
      {"ru-cp866-errors-retries-mt32-dest-equals.log",
       0x9417764563452371ull,
       {"Err 5", "Err 180 files : 22 Copied 157 Skipped 1 Failed 4 Extras"}},
      {"zhcn-cp936-25-runs-exc-dirs-progress-cr.log",
       0x04dcca89e623ccffull,
       {"Inf 33 files copied ok ",  "Inf 33 files copied ok ",  "Inf 53 files copied ok ",
        "Inf 33 files copied ok ",  "Inf 53 files copied ok ",  "Inf 33 files copied ok ",
        "Inf 53 files copied ok ",  "Inf 34 files copied ok ",  "Inf 97 files copied ok ",
        "Inf 35 files copied ok ",  "Inf 97 files copied ok ",  "Inf 39 files copied ok ",
        "Inf 113 files copied ok ", "Inf 39 files copied ok ",  "Inf 113 files copied ok ",
        "Inf 43 files copied ok ",  "Inf 121 files copied ok ", "Inf 47 files copied ok ",
        "Inf 142 files copied ok ", "Inf 47 files copied ok ",  "Inf 142 files copied ok ",
        "Inf 48 files copied ok ",  "Inf 142 files copied ok ", "Inf 48 files copied ok ",
        "Inf 142 files copied ok "}},
  };
  std::string folder = std::string(LOGSIFT_SOURCE_DIR) + "/../shared/real-logs/";
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) GTEST_SKIP() << "no " << folder;
  for (const Log& log : logs) {
    SCOPED_TRACE(log.name);
    if (stat((folder + log.name).c_str(), &info) != 0) {
      ADD_FAILURE() << "missing from " << folder;
      continue;
    }
    ProcessResult r = RunLogSiftProcess({folder + log.name});
    EXPECT_EQ(r.exit_code, 0);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, MessagesOf(r.out), &why)) << why;  // every line stamped
    Messages got = MessagesOf(r.out);
    Messages shapes;
    for (const std::string& m : got) {
      shapes.push_back(ShapeOf(m));
      EXPECT_NE(m, "Err    Extras");
    }
    EXPECT_EQ(shapes, log.shapes);
    EXPECT_EQ(HashOf(got), log.hash) << std::hex << HashOf(got);
  }
}

}  // namespace
