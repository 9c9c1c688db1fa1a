// The page's JavaScript: ESLint's recommended rules, with the globals of
// where each file runs (scripts/check-format.sh runs it).
import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["node_modules/", "test/node_modules/"] },
  js.configs.recommended,
  {
    files: ["js/**/*.js"],
    languageOptions: {
      globals: {
        ...globals.browser,
        // The program module's (parta-web.js), which loads after the page's modules.
        Module: "readonly",
        Asyncify: "readonly",
        UTF8ToString: "readonly",
      },
    },
  },
  { files: ["sw.js"], languageOptions: { sourceType: "script", globals: globals.serviceworker } },
  { files: ["test/**/*.mjs", "eslint.config.js"], languageOptions: { globals: globals.node } },
  // Code the browser test runs in the page (page.evaluate) names the page's globals.
  {
    files: ["test/**/*.mjs"],
    languageOptions: {
      globals: {
        ...globals.browser,
        Module: "readonly",
        partaPage: "readonly",
        partaStorage: "readonly",
        partaFault: "readonly",
        partaClassroom: "readonly",
      },
    },
  },
  {
    rules: {
      // An error caught only to go on needs no use of its name, nor a statement.
      "no-unused-vars": ["error", { caughtErrors: "none" }],
      "no-empty": ["error", { allowEmptyCatch: true }],
      // DOS names and WebDAV listings are checked for control codes on purpose.
      "no-control-regex": "off",
    },
  },
];
