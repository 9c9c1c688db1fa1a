// A share's listings as the storage reads them: only what lies below the
// share, a folder's own entries, and the versions ETags give.
import { MemoryShare } from "./fakes.mjs";
import assert from "node:assert/strict";
import { beforeEach, describe, test } from "node:test";
import { st } from "../../js/state.js";
import { ShareTrouble, listFolder, parseListing, strong, version } from "../../js/webdav.js";

const share = new MemoryShare();
beforeEach(() => {
  st.share = share.config();
});

const response = (href, { dir = false, etag = '"e1"' } = {}) =>
  `<D:response><D:href>${href}</D:href><D:propstat><D:prop>` +
  (dir ? "<D:resourcetype><D:collection/></D:resourcetype>" : `<D:resourcetype/><D:getetag>${etag}</D:getetag>`) +
  "</D:prop></D:propstat></D:response>";
const multistatus = (...responses) =>
  `<?xml version="1.0"?><D:multistatus xmlns:D="DAV:">${responses.join("")}</D:multistatus>`;

describe("parseListing", () => {
  test("names the folder's entries below the share, and whether it named the folder", () => {
    const listing = parseListing(
      multistatus(
        response("/dav/C/", { dir: true }),
        response("/dav/C/PAINTER/", { dir: true }),
        response("/dav/C/%D0%94%D0%9E%D0%9C.GRE", { etag: 'W/"weak"' }),
        response("http://share.test/dav/C/ABS.TXT"),
      ),
      "C",
    );
    assert.equal(listing.self, true);
    assert.deepEqual(
      listing.entries.map(e => [e.path, e.dir, e.etag]),
      [
        ["C/PAINTER", true, null],
        ["C/ДОМ.GRE", false, 'W/"weak"'],
        ["C/ABS.TXT", false, '"e1"'],
      ],
    );
  });

  test("leaves out what lies elsewhere or no DOS file can be called", () => {
    const outside = [
      "http://other.test/dav/C/A.TXT",
      "/elsewhere/C/A.TXT",
      "/dav/../etc/passwd",
      "/dav/C/A%3AB.TXT",
      "/dav/C/A%5CB.TXT",
      "/dav/C/A%01.TXT",
      "/dav/C//A.TXT",
      "http://[bad",
    ];
    const listing = parseListing(
      multistatus(response("/dav/C/", { dir: true }), ...outside.map(h => response(h))),
      "C",
    );
    assert.deepEqual(listing.entries, []);
  });

  test("a listing that does not name the folder asked for says so", () => {
    assert.equal(parseListing(multistatus(response("/dav/D/", { dir: true })), "C").self, false);
  });

  test("is null for what is no whole multistatus", () => {
    for (const text of [
      "<html><body>Sign in</body></html>",
      "<multistatus/>",
      multistatus(response("/dav/C/")).slice(0, -20),
      '<?xml version="1.0"?><D:other xmlns:D="DAV:"/>',
    ])
      assert.equal(parseListing(text, "C"), null, text);
  });
});

test("version and strong: a weak tag is the same version, but no condition", () => {
  assert.equal(version('W/"abc"'), '"abc"');
  assert.equal(version('"abc"'), '"abc"');
  assert.equal(strong('"abc"'), true);
  assert.equal(strong('W/"abc"'), false);
  assert.equal(strong(null), false);
});

describe("listFolder", () => {
  test("keeps only the folder's own entries from a listing that names others", async () => {
    globalThis.fetch = async () =>
      new Response(
        multistatus(
          response("/dav/C/", { dir: true }),
          response("/dav/C/A.TXT"),
          response("/dav/C/SUB/DEEP.TXT"),
          response("/dav/D/B.TXT"),
        ),
        { status: 207, headers: { "Content-Type": "application/xml" } },
      );
    assert.deepEqual(
      (await listFolder("C")).map(e => e.path),
      ["C/A.TXT"],
    );
  });

  test("is null for a folder the share lacks, and a listing trouble for an answer that is none", async () => {
    globalThis.fetch = async () => new Response("", { status: 404 });
    assert.equal(await listFolder("C"), null);
    for (const answer of [
      new Response("<html/>", { status: 207, headers: { "Content-Type": "text/html" } }),
      new Response(multistatus(response("/dav/D/", { dir: true })), {
        status: 207,
        headers: { "Content-Type": "application/xml" },
      }),
    ]) {
      globalThis.fetch = async () => answer;
      await assert.rejects(listFolder("C"), e => e instanceof ShareTrouble && e.kind === "listing");
    }
  });
});
