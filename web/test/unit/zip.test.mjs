// The page's zip files: what it writes reads back and is listed right by
// other tools' rules (Unix, UTF-8 names), names that would leave drive C,
// and what an upload may unpack.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { Zip as StreamingZip, ZipDeflate, zipSync } from "fflate";
import { ZipTooLarge, readZip, safePath, writeZip } from "../../js/zip.js";

const bytes = text => new TextEncoder().encode(text);
const text = data => new TextDecoder().decode(data);
// The central directory's record of the entry named name.
function centralEntry(zip, name) {
  const view = new DataView(zip.buffer, zip.byteOffset, zip.byteLength),
    want = bytes(name);
  for (let p = 0; p + 46 <= zip.length; ++p) {
    if (view.getUint32(p, true) !== 0x02014b50) continue;
    const length = view.getUint16(p + 28, true);
    if (Buffer.from(zip.subarray(p + 46, p + 46 + length)).equals(Buffer.from(want))) return { view, p };
  }
  throw new Error(`no central entry ${name}`);
}

describe("writeZip", () => {
  const files = [
    { name: "INDEX.DAT", data: bytes("index"), time: Date.parse("2024-09-02T09:00:00") },
    { name: "PAINTER/ДОМ.GRE", data: bytes("picture"), time: new Date(0) }, // 1970: before DOS dates
  ];
  const zip = writeZip(files);

  test("reads back, names, data and all", () => {
    const entries = readZip(zip);
    assert.deepEqual(
      entries.map(e => [e.name, text(e.data)]),
      [
        ["INDEX.DAT", "index"],
        ["PAINTER/ДОМ.GRE", "picture"],
      ],
    );
  });

  test("marks entries made on Unix, rw-r--r--, stored, with the UTF-8 flag beyond ASCII", () => {
    for (const [name, utf8] of [
      ["INDEX.DAT", false],
      ["PAINTER/ДОМ.GRE", true],
    ]) {
      const { view, p } = centralEntry(zip, name);
      assert.equal(view.getUint8(p + 5), 3, `${name}: made by`);
      assert.equal(view.getUint16(p + 10, true), 0, `${name}: method`);
      assert.equal(view.getUint32(p + 38, true) >>> 16, 0o100644, `${name}: mode`);
      assert.equal((view.getUint16(p + 8, true) & 0x800) !== 0, utf8, `${name}: UTF-8 flag`);
    }
  });

  test("dates a file from before 1980 in 1980", () => {
    const { view, p } = centralEntry(zip, "PAINTER/ДОМ.GRE");
    assert.equal(1980 + (view.getUint16(p + 14, true) >> 9), 1980);
  });
});

describe("safePath", () => {
  const cases = [
    ["PAINTER/HOUSE.GRE", ["PAINTER", "HOUSE.GRE"]],
    ["PAINTER\\HOUSE.GRE", ["PAINTER", "HOUSE.GRE"]],
    ["NEW/", ["NEW"]],
    ["/ETC/PASSWD", null],
    ["\\AUTOEXEC.BAT", null],
    ["../ESCAPE.TXT", null],
    ["PAINTER/../../ESCAPE.TXT", null],
    ["./A.TXT", null],
    ["C:/A.TXT", null],
    ["A//B.TXT", null],
    ["A\0.TXT", null],
    ["", null],
  ];
  for (const [name, parts] of cases) test(JSON.stringify(name), () => assert.deepEqual(safePath(name), parts));
});

describe("readZip", () => {
  test("reads deflated entries, folders, and entries whose sizes follow their data", () => {
    const packed = zipSync({
      "A.TXT": bytes("a".repeat(1000)),
      "EMPTY.TXT": new Uint8Array(0),
      "DIR/": new Uint8Array(0),
    });
    assert.deepEqual(
      readZip(packed).map(e => [e.name, e.directory, e.data && e.data.length]),
      [
        ["A.TXT", false, 1000],
        ["EMPTY.TXT", false, 0],
        ["DIR/", true, undefined],
      ],
    );
    // A zip written as a stream (as some systems do) has its sizes after the data.
    const chunks = [];
    const stream = new StreamingZip((error, chunk) => {
      if (error) throw error;
      chunks.push(chunk);
    });
    const entry = new ZipDeflate("B.TXT", { level: 6 });
    stream.add(entry);
    entry.push(bytes("streamed ".repeat(100)), true);
    stream.end();
    assert.equal(text(readZip(Buffer.concat(chunks))[0].data), "streamed ".repeat(100));
  });

  test("takes a name without the UTF-8 flag that is UTF-8 as UTF-8", () => {
    const zip = writeZip([{ name: "ДОМ.TXT", data: bytes("x") }]);
    const { view, p } = centralEntry(zip, "ДОМ.TXT");
    view.setUint16(p + 8, 0, true);
    const local = view.getUint32(p + 42, true);
    view.setUint16(local + 6, 0, true);
    assert.equal(readZip(zip)[0].name, "ДОМ.TXT");
  });

  test("refuses what is no zip, or a damaged one", () => {
    assert.throws(() => readZip(bytes("no zip at all")), /not a zip file/);
    const zip = writeZip([{ name: "A.TXT", data: bytes("hello") }]);
    assert.throws(() => readZip(zip.subarray(30)), /damaged|not a zip/);
  });

  test("refuses a way of packing it cannot read", () => {
    const zip = zipSync({ "A.TXT": bytes("hello") }, { level: 0 });
    const { view, p } = centralEntry(zip, "A.TXT");
    view.setUint16(p + 10, 12, true); // bzip2
    assert.throws(() => readZip(zip), /packed in a way/);
  });

  describe("limits", () => {
    const limits = { file: 1000, total: 1500 };
    test("refuses a file or a whole the directory says is too large, before unpacking", () => {
      assert.throws(
        () => readZip(zipSync({ "BIG.TXT": new Uint8Array(1001) }), limits),
        e => e instanceof ZipTooLarge && e.limit === 1000,
      );
      assert.throws(
        () => readZip(zipSync({ "A.TXT": new Uint8Array(800), "B.TXT": new Uint8Array(800) }), limits),
        e => e instanceof ZipTooLarge && e.limit === 1500,
      );
      assert.equal(readZip(zipSync({ "A.TXT": new Uint8Array(1000) }), limits).length, 1);
    });

    // A bomb: 50 MB of zeros deflate to some 50 kB; its directory claims 10 bytes.
    const bomb = zipSync({ "BOMB.TXT": new Uint8Array(50 << 20) });
    const lie = (zip, size) => {
      const { view, p } = centralEntry(zip, "BOMB.TXT");
      view.setUint32(p + 24, size, true);
      view.setUint32(view.getUint32(p + 42, true) + 22, size, true);
      return zip;
    };
    test("stops unpacking a file at the size its headers gave, when they say less than it holds", () => {
      assert.throws(() => readZip(lie(bomb.slice(), 10), limits), /damaged zip file/);
    });
    test("refuses a file that holds less than its headers say", () => {
      const zip = lie(zipSync({ "BOMB.TXT": new Uint8Array(100) }), 200);
      assert.throws(() => readZip(zip, limits), /damaged zip file/);
    });
  });
});
