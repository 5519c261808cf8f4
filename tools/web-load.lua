-- wrk script of tools/test-web-load.sh: each wrk thread is one browser on one connection (run
-- with as many threads as connections), with the session cookie the server gave it. It goes
-- round the same visit: a selection's list, the print's question, the print (a POST with the
-- session's token, answered with the PDF), the list of inactive holders and its exports to CSV
-- and to a workbook. An answer that is not 200 or not of the kind asked counts as wrong; done()
-- prints the p50 and p99 latencies and the wrong answers of every thread.

local list = "/tela/w_con_responsabilidades?selecao=1&cod_respons=7&cod_org=030200000000" ..
    "&tipo_perfil=T&data=2022-01-01"
local inactives = "/tela/w_con_inativos"

-- Each step: its method, its address (a function for the print, whose address and token come
-- from the question's page) and the content type its answer must have.
local steps = {
  { "GET", list, "text/html" },
  { "GET", list .. "&acao=relatorio", "text/html" },
  { "POST", nil, "application/pdf" },
  { "GET", inactives, "text/html" },
  { "GET", inactives .. "?linha=0&exportar=csv", "text/csv" },
  { "GET", inactives .. "?linha=0&exportar=xlsx", "application/vnd.openxmlformats" },
}

local step = 1
local cookie = nil
local printAddress = nil
local printBody = nil
-- Globals, for done() to read from each thread (thread:get).
wrong = 0
firstWrong = ""

local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function request()
  local method, path = steps[step][1], steps[step][2]
  local headers = {}
  if cookie then headers["Cookie"] = cookie end
  if method == "POST" then
    headers["Content-Type"] = "application/x-www-form-urlencoded"
    return wrk.format(method, printAddress, headers, printBody)
  end
  return wrk.format(method, path, headers)
end

-- The page's notices, for the first wrong answer to say what the server said.
local function notices(body)
  local said = {}
  for text in body:gmatch('<section class="aviso"[^>]*>(.-)</section>') do
    table.insert(said, (text:gsub("<[^>]+>", " "):gsub("%s+", " ")))
  end
  return table.concat(said, "; ")
end

local function refuse(status, headers, body, what)
  wrong = wrong + 1
  if firstWrong == "" then
    firstWrong = string.format("step %d: %d %s: %s %s", step, status,
      tostring(headers["Content-Type"]), what, notices(body or ""))
  end
end

function response(status, headers, body)
  local set = headers["Set-Cookie"]
  if set then cookie = set:match("^([^;]+)") end
  local expected = steps[step][3]
  local kind = headers["Content-Type"] or ""
  if status ~= 200 or kind:sub(1, #expected) ~= expected then
    refuse(status, headers, body, "not the answer asked for")
    step = 1  -- the visit starts again from its list
    return
  end
  if step == 2 then
    local action, token = body:match('<form method="post" action="([^"]+)"[^>]*>' ..
      '<input type="hidden" name="acao" value="relatorio"><input type="hidden" ' ..
      'name="csrf" value="(%x+)">')
    if not action then
      refuse(status, headers, body, "the question has no print form")
      step = 1
      return
    end
    printAddress = action:gsub("&amp;", "&")
    printBody = "acao=relatorio&csrf=" .. token
  end
  step = step % #steps + 1
end

function done(summary, latency, requests)
  local total, first = 0, ""
  for _, thread in ipairs(threads) do
    total = total + thread:get("wrong")
    if first == "" then first = thread:get("firstWrong") end
  end
  local e = summary.errors
  io.write(string.format("requests %d\n", summary.requests))
  io.write(string.format("p50_ms %.1f\n", latency:percentile(50) / 1000))
  io.write(string.format("p99_ms %.1f\n", latency:percentile(99) / 1000))
  io.write(string.format("errors %d\n", e.connect + e.read + e.write + e.status + e.timeout))
  io.write(string.format("wrong %d\n", total))
  if first ~= "" then io.write("first_wrong " .. first .. "\n") end
end
