#!/usr/bin/env python3
# Makes the benchmark's robocopy-style logs, byte for byte the same on every run, into a cache
# folder, and prints their paths; a log already present there is reused, not made again.
import os
import random
import sys
import time

# Part of every file name, so that a change to the output below never reuses an old cache.
VERSION = "v1"
MIB = 1 << 20
GIB = 1024 * MIB

# The shapes a job's switches give its log: "plain" names the files only (/V /NP), "progress"
# adds the percentage ticks (no /NP), "fp" a full path on every file line (/FP), "ts" the
# source's time stamp on every file line (/TS), "ja" the plain shape in Japanese, "oneline" the
# plain content with bare CRs for line ends, "nulhole" an error, a long run of NUL bytes without
# an LF (as a crash can leave), then the next job up to its summary.
# Encodings: "ansi" one byte a character; "utf16" UTF-16LE after FF FE, as /UNILOG writes it;
# "utf16-nomark" the same without the mark; "cp932" the Japanese code page.
SHAPES = [
    ("plain", "plain", "ansi"),
    ("progress", "progress", "ansi"),
    ("fp", "fp", "ansi"),
    ("ts", "ts", "ansi"),
    ("utf16", "plain", "utf16"),
    ("utf16-nomark", "plain", "utf16-nomark"),
    ("fp-utf16-nomark", "fp", "utf16-nomark"),
    ("progress-utf16-nomark", "progress", "utf16-nomark"),
    ("ts-utf16-nomark", "ts", "utf16-nomark"),
    ("ja-cp932", "ja", "cp932"),
    ("ja-utf16-nomark", "ja", "utf16-nomark"),
]
# (name, shape, encoding, size in bytes)
LOGS = ([(n + "-1m", s, e, 1 * MIB) for n, s, e in SHAPES] +
        [(n + "-64m", s, e, 64 * MIB) for n, s, e in SHAPES])
LARGE_LOGS = ([(n + "-1g", s, e, 1 * GIB) for n, s, e in SHAPES] +
              [("oneline-256m", "oneline", "ansi", 256 * MIB),
               ("nulhole-1g", "nulhole", "ansi", 1 * GIB)])
# Python's codec and the bytes that open the file.
CODECS = {
    "ansi": ("latin-1", b""),
    "utf16": ("utf-16-le", b"\xff\xfe"),
    "utf16-nomark": ("utf-16-le", b""),
    "cp932": ("cp932", b""),
}

DAYS = "Monday Tuesday Wednesday Thursday Friday Saturday Sunday".split()
EXTS = ".docx .xlsx .pdf .jpg .txt .dwg .zip .msg .csv .png".split()
RETRIES = 3


def SizeText(n):
    # Robocopy prints small sizes in bytes and larger ones with one decimal and a unit letter.
    if n < MIB:
        return "%8d" % n
    if n < 1024 * MIB:
        return "%6.1f m" % (n / MIB)
    return "%6.1f g" % (n / (1024 * MIB))


def BytesText(n):
    if n < 1024:
        return "%10d" % n
    for unit, scale in (("g", 1 << 30), ("m", MIB), ("k", 1024)):
        if n >= scale:
            return "%10s" % ("%.3f %s" % (n / scale, unit))


def StampText(t):
    return time.strftime("%Y/%m/%d %H:%M:%S", time.gmtime(t))


def LongDateText(t):
    g = time.gmtime(t)
    hour = g.tm_hour % 12 or 12
    return "%s, %s %d, %d %d:%02d:%02d %s" % (
        DAYS[g.tm_wday], time.strftime("%B", g), g.tm_mday, g.tm_year, hour, g.tm_min, g.tm_sec,
        "AM" if g.tm_hour < 12 else "PM")


def JapaneseDateText(t):
    g = time.gmtime(t)
    return "%d年%d月%d日 %d:%02d:%02d" % (g.tm_year, g.tm_mon, g.tm_mday, g.tm_hour, g.tm_min,
                                        g.tm_sec)


def ClockText(seconds):
    return "%d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)


# What robocopy writes in each language; the English texts are those the first logs were made
# with, so those logs keep their bytes.
ENGLISH = {
    "words": ("projects finance 2025 2026 photos mail archive hr scans invoices contracts "
              "drawings reports backup users shared templates q1 q2 q3 q4 clients offers "
              "minutes").split(),
    "banner": "   ROBOCOPY     ::     Robust File Copy for Windows                              ",
    "started": "  Started : ", "source": "   Source : ", "dest": "     Dest : ",
    "files": "    Files : *.*", "options": "  Options : ", "date": LongDateText,
    # Class fields as robocopy pads them; "same" lines appear because the jobs run with /V.
    "new": "    New File  ", "newer": "    Newer     ", "same": "      same    ",
    "extra": "  *EXTRA File ",
    "error": "%s ERROR %d (0x%08X) Copying File %s%s",
    "errors": (
        (32, "The process cannot access the file because it is being used by another process."),
        (5, "Access is denied."),
    ),
    "retry": "Waiting 30 seconds... Retrying...", "limit": "ERROR: RETRY LIMIT EXCEEDED.",
    "heading": "               Total    Copied   Skipped  Mismatch    FAILED    Extras",
    "dirs": "    Dirs :", "files_row": "   Files :", "bytes": "   Bytes :", "times": "   Times :",
    "speed": "   Speed :%20d Bytes/sec.", "speed_min": "   Speed :%20.3f MegaBytes/min.",
    "ended": "   Ended : ",
}
# Folder words hold two whose CP932 bytes end in 0x5C, the backslash: ソ and 表.
JAPANESE = {
    "words": ("案件 経理 2025 2026 写真 メール 保管 人事 スキャン 請求書 契約 図面 報告 "
              "バックアップ ソフト 共有 ひな形 第1期 第2期 第3期 第4期 顧客 表計算 議事録").split(),
    "banner": "   ROBOCOPY     ::     Windows の堅牢性の高いファイル コピー                  ",
    "started": "  開始: ", "source": "   コピー元 : ", "dest": "     コピー先 : ",
    "files": "    ファイル: *.*", "options": "  オプション: ", "date": JapaneseDateText,
    "new": "  新しいファイル", "newer": "    新しい    ", "same": "      同じ    ",
    "extra": "  *EXTRA File ",
    "error": "%s エラー %d (0x%08X) ファイルをコピーしています %s%s",
    "errors": (
        (32, "プロセスはファイルにアクセスできません。別のプロセスが使用中です。"),
        (5, "アクセスが拒否されました。"),
    ),
    "retry": "30 秒間待機しています... 再試行しています...",
    "limit": "エラー: 再試行が制限回数を超えました。",
    "heading": "                  合計     コピー済み      スキップ       不一致        失敗    Extras",
    "dirs": "   ディレクトリ:", "files_row": "     ファイル:", "bytes": "      バイト:",
    "times": "       時刻:", "speed": "       速度:%20d バイト/秒",
    "speed_min": "       速度:%20.3f MB/分", "ended": "   終了: ",
}


def Ticks(size):
    # The percentages robocopy writes over one file's line, each after a bare CR.
    if size < MIB:
        steps = [100]
    elif size < 64 * MIB:
        steps = [0, 24, 49, 74, 98, 100]
    else:
        steps = range(0, 101)
    return "".join("\r%3d%%  " % s for s in steps)  # the CR of the line end closes the last


def MakeNamePool(rng, words):
    # Precomputed names and sizes keep the per-line cost to a few look-ups. The time stamps come
    # from the index, not from rng, so that the first logs keep their bytes.
    pool = []
    for i in range(4096):
        name = "%s_%05d%s" % (words[int(rng.random() * len(words))], i * 7 % 100000,
                              EXTS[int(rng.random() * len(EXTS))])
        size = int(10 ** (1 + 7.5 * rng.random() ** 1.3))  # mostly small files, a few huge
        stamp = StampText(1735689600 + i * 104729 % (366 * 86400))
        pool.append((name, size, SizeText(size), Ticks(size), stamp))
    return pool


def RunText(rng, pool, run, target, shape, eol, lang, crash=False):
    """One copy job of about target characters: header, directories and files, summary table.
    A crash ends it after a failed try, inside the next try's file line, with no line end."""
    words = lang["words"]
    start = 1767348672 + run * 86400 + int(rng.random() * 3600)
    drive_dest = run % 5 == 4  # now and then a job to a local drive instead of the server
    dest = "E:\\backup\\data\\" if drive_dest else "\\\\srv01\\backup\\data\\"
    switches = {"fp": "/FP ", "ts": "/TS "}.get(shape, "")
    options = "*.* " + switches + "/S /E /V /DCOPY:DA /COPY:DAT /R:%d /W:30 " % RETRIES
    if shape != "progress":
        options += "/NP "
    lines = ["", "-" * 79, lang["banner"], "-" * 79, "",
             lang["started"] + lang["date"](start), lang["source"] + "D:\\data\\",
             lang["dest"] + dest, "", lang["files"], "\t    ", lang["options"] + options, "",
             "-" * 78, ""]
    ticks = shape == "progress"
    full_paths = shape == "fp"
    stamps = shape == "ts"
    new, newer, same, extra = lang["new"], lang["newer"], lang["same"], lang["extra"]
    errors = lang["errors"]
    dirs = total = copied = skipped = failed = extras = 0
    copied_bytes = skipped_bytes = total_bytes = 0
    size = sum(len(x) + len(eol) for x in lines)
    clock = start
    line = ""
    while size < target:
        depth = 1 + int(rng.random() * 4)
        path = "D:\\data\\" + "".join(words[int(rng.random() * len(words))] + "\\"
                                      for _ in range(depth))
        # /FP names source files by their full path, and extra files by the destination's.
        extra_path = dest + path[len("D:\\data\\"):] if full_paths else ""
        source_path = path if full_paths else ""
        count = 1 + int(rng.random() * 120)
        dirs += 1
        block = ["\t%20d\t%s" % (count, path)]
        for _ in range(count):
            name, fsize, stext, tick, stamp = pool[rng.getrandbits(12)]
            if stamps:
                stext += "\t" + stamp  # /TS puts the source's time between size and name
            r = rng.random()
            if run == 0:
                r = 0.60 + r * 0.25  # the first job copies everything: every file is new
            if r < 0.05:
                block.append("\t%s\t\t%s\t%s%s" % (extra, stext, extra_path, name))
                extras += 1
                continue
            total += 1
            total_bytes += fsize
            if r < 0.60:
                block.append("\t%s\t\t%s\t%s%s" % (same, stext, source_path, name))
                skipped += 1
                skipped_bytes += fsize
                continue
            line = "\t%s\t\t%s\t%s%s" % (new if r < 0.85 else newer, stext, source_path, name)
            if rng.random() < 0.0004:
                # A locked or denied file: the error and its message after each failed try,
                # then either a later try succeeds or robocopy gives up at the retry limit.
                code, message = errors[int(rng.random() * len(errors))]
                gives_up = rng.random() < 0.5
                fails = RETRIES + 1 if gives_up else 1 + int(rng.random() * RETRIES)
                for attempt in range(fails):
                    clock += 30
                    block += [line + ("\r  0%  " if ticks else ""),
                              lang["error"] % (StampText(clock), code, code, path, name),
                              message, lang["retry"] if attempt < RETRIES else lang["limit"]]
                if gives_up:
                    block.append("")
                    failed += 1
                    continue
            block.append(line + tick if ticks else line)
            copied += 1
            copied_bytes += fsize
        clock += count
        size += sum(len(x) + len(eol) for x in block)
        lines += block
    if crash:
        code, message = errors[0]
        lines += [lang["error"] % (StampText(clock + 30), code, code, path, name), message,
                  lang["retry"], line[:len(new) + 3]]
        return eol.join(lines)
    seconds = clock - start + 1
    lines += ["", "-" * 78, "", lang["heading"],
              lang["dirs"] + "%10d%10d%10d%10d%10d%10d" % (dirs, dirs // 3, dirs - dirs // 3,
                                                            0, 0, 0),
              lang["files_row"] + "%10d%10d%10d%10d%10d%10d" % (total, copied, skipped, 0,
                                                                 failed, extras),
              lang["bytes"] + BytesText(total_bytes) + BytesText(copied_bytes) +
              BytesText(skipped_bytes) + "%10d%10d%10d" % (0, 0, 0),
              lang["times"] + "%10s%10s%20s%10s%10s" % (
                  ClockText(seconds), ClockText(seconds * 2 // 3), "", ClockText(failed * 90),
                  ClockText(1)),
              lang["speed"] % (copied_bytes // seconds),
              lang["speed_min"] % (copied_bytes * 60 / seconds / MIB),
              lang["ended"] + lang["date"](clock), ""]
    return eol.join(lines) + eol


def MakeLog(path, shape, encoding, target):
    rng = random.Random(os.path.basename(path))  # seeding with a text is stable across runs
    lang = JAPANESE if shape == "ja" else ENGLISH
    pool = MakeNamePool(rng, lang["words"])
    eol = "\r" if shape == "oneline" else "\r\n"
    codec, mark = CODECS[encoding]
    unit = 2 if codec == "utf-16-le" else 1  # bytes a character, for the ASCII that most are
    run_size = max(64 * 1024, min(target // 16, 8 * MIB))
    tmp = path + ".part"
    with open(tmp, "wb", buffering=4 * MIB) as f:
        f.write(mark)
        written = len(mark)
        run = 0
        if shape == "nulhole":
            # A job cut short by a crash inside a file line, the file's zeroed tail, and the next
            # job appended to the log after it.
            head = RunText(rng, pool, 0, 64 * 1024, "plain", eol, lang, crash=True)
            f.write(head.encode(codec))
            zeros = bytes(4 * MIB)
            for _ in range(target // len(zeros)):
                f.write(zeros)
            f.write(bytes(target % len(zeros)))
            f.write(RunText(rng, pool, 1, 64 * 1024, "plain", eol, lang).encode(codec))
            written = target
        while written < target:
            text = RunText(rng, pool, run, min(run_size, target - written) // unit, shape, eol,
                           lang)
            data = text.encode(codec)
            f.write(data)
            written += len(data)
            run += 1
    os.replace(tmp, path)  # only a finished log gets the name that the cache test looks for


def main(argv):
    args = [a for a in argv if a != "--large"]
    if len(args) != 1:
        sys.stderr.write("usage: gen_logs.py [--large] CACHE_DIR\n")
        return 2
    os.makedirs(args[0], exist_ok=True)
    for name, shape, encoding, size in LOGS + (LARGE_LOGS if "--large" in argv else []):
        path = os.path.join(args[0], "%s.%s.log" % (name, VERSION))
        if not os.path.exists(path):
            began = time.monotonic()
            MakeLog(path, shape, encoding, size)
            sys.stderr.write("made %s in %.1f s\n" % (os.path.basename(path), time.monotonic() - began))
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
