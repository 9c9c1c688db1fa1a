// A fault proxy for the browser test: on 127.0.0.1, in front of the test's
// web server, it passes every request on unless the test's rule for it says
// otherwise, the way a school's server, proxy or network may answer: a
// redirect to a sign-on page or another host, a status of its own, a body
// of its own (a cut or foreign listing), ETags taken off or made weak, an
// answer held back (a slow line) or lost after the server did the request.
//
//   const proxy = await faultProxy(port);   // the server's port
//   proxy.rule = request => action or null; // { method, url, path, headers }
//   proxy.port, proxy.seen (requests passed on), await proxy.close()
//
// Actions: { status, headers, body } answers at once; { delayMs } holds the
// request before it is passed on; { etags: "strip" | "weak" } changes the
// server's answer; { lose: true } passes the request on and drops the
// connection instead of answering; { pass: true } passes it unchanged.
import { createServer, request as httpRequest } from "node:http";

export async function faultProxy(serverPort) {
  const proxy = { rule: null, seen: [], port: 0 };
  const server = createServer((req, res) => {
    const chunks = [];
    req.on("data", c => chunks.push(c));
    req.on("end", async () => {
      const body = Buffer.concat(chunks);
      const info = {
        method: req.method,
        url: req.url,
        path: decodeURIComponent(req.url.split("?")[0]),
        headers: req.headers,
        body,
      };
      const action = (proxy.rule && proxy.rule(info)) || { pass: true };
      if (action.status) {
        res.writeHead(action.status, action.headers || {});
        res.end(action.body || "");
        return;
      }
      if (action.delayMs) await new Promise(r => setTimeout(r, action.delayMs));
      proxy.seen.push({ method: req.method, path: info.path });
      const upstream = httpRequest(
        {
          host: "127.0.0.1",
          port: serverPort,
          method: req.method,
          path: req.url,
          headers: { ...req.headers, host: `127.0.0.1:${serverPort}` },
        },
        answer => {
          const parts = [];
          answer.on("data", c => parts.push(c));
          answer.on("end", () => {
            if (action.lose) {
              req.socket.destroy();
              return;
            }
            let out = Buffer.concat(parts);
            const headers = { ...answer.headers };
            delete headers["transfer-encoding"];
            if (action.etags) {
              const tag = headers.etag;
              delete headers.etag;
              if (action.etags === "weak" && tag) headers.etag = tag.startsWith("W/") ? tag : "W/" + tag;
              if (/xml/.test(headers["content-type"] || "")) {
                let text = out.toString();
                text =
                  action.etags === "weak"
                    ? text.replace(/<(\w+:)?getetag>(?!W\/)/g, "<$1getetag>W/")
                    : text.replace(/<(\w+:)?getetag>[^<]*<\/(\w+:)?getetag>/g, "").replace(/<(\w+:)?getetag\/>/g, "");
                out = Buffer.from(text);
              }
            }
            headers["content-length"] = String(out.length);
            res.writeHead(answer.statusCode, headers);
            res.end(out);
          });
        },
      );
      upstream.on("error", () => {
        res.writeHead(502);
        res.end();
      });
      upstream.end(body);
    });
  });
  await new Promise(resolve => server.listen(0, "127.0.0.1", resolve));
  proxy.port = server.address().port;
  proxy.close = () =>
    new Promise(resolve => {
      server.closeAllConnections();
      server.close(resolve);
    });
  return proxy;
}
