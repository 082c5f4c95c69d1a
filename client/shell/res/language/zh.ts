<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAnswerClassHistogram</name>
    <message>
        <source>Unanswered</source>
        <translation>未作答</translation>
    </message>
</context>
<context>
    <name>CAnswerDetailInfo</name>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>用时</translation>
    </message>
    <message>
        <source>Answers</source>
        <translation>答案</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>%1/%2Page</source>
        <translation>%1/%2页</translation>
    </message>
</context>
<context>
    <name>CAnswerDetailListItem</name>
    <message>
        <source>StepUp</source>
        <translation>上台</translation>
    </message>
    <message>
        <source>StepDown</source>
        <translation>下台</translation>
    </message>
    <message>
        <source>MicUp</source>
        <translation>连麦</translation>
    </message>
    <message>
        <source>MicDown</source>
        <translation>下麦</translation>
    </message>
    <message>
        <source>Not Answer</source>
        <translation>未作答</translation>
    </message>
</context>
<context>
    <name>CAnswerPanel</name>
    <message>
        <source>Prev Question</source>
        <translation>上一题</translation>
    </message>
    <message>
        <source>Next Question</source>
        <translation>下一题</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Are you sure to Submit Answer?</source>
        <translation>确定提交答案吗？</translation>
    </message>
    <message>
        <source>You still have %1 unanswered questions, are you sure to submit</source>
        <translation>你还有%1道题未作答，确定提交吗</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CAnswerStatisticsInfo</name>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>用时</translation>
    </message>
    <message>
        <source>CNum</source>
        <translation>答题数</translation>
    </message>
    <message>
        <source>CRate</source>
        <translation>正确率</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>%1/%2Page</source>
        <translation>%1/%2页</translation>
    </message>
</context>
<context>
    <name>CAnswerStatisticsListItem</name>
    <message>
        <source>StepUp</source>
        <translation>上台</translation>
    </message>
    <message>
        <source>StepDown</source>
        <translation>下台</translation>
    </message>
    <message>
        <source>MicUp</source>
        <translation>连麦</translation>
    </message>
    <message>
        <source>MicDown</source>
        <translation>下麦</translation>
    </message>
</context>
<context>
    <name>CChatEmotionPanel</name>
    <message>
        <source>No Emotion, please click to reload.</source>
        <translation>暂无表情，请点击重新加载</translation>
    </message>
    <message>
        <source>Emoticon loading ...</source>
        <translation>表情加载中...</translation>
    </message>
</context>
<context>
    <name>CDovivavMainWindow</name>
    <message>
        <source>You have been forbid chat</source>
        <translation>你已被禁言</translation>
    </message>
    <message>
        <source>Chat message is over limit</source>
        <translation>消息内容超出长度限制</translation>
    </message>
    <message>
        <source>failed to send emotion</source>
        <translation>表情发送失败</translation>
    </message>
    <message>
        <source>failed to submit answer</source>
        <translation>提交答案失败</translation>
    </message>
    <message>
        <source>failed to end question</source>
        <translation>结束答题失败</translation>
    </message>
    <message>
        <source>Teacher has publish answers</source>
        <translation>老师已公布答案</translation>
    </message>
    <message>
        <source>Teacher has hide answers</source>
        <translation>老师已隐藏答案</translation>
    </message>
    <message>
        <source>Failed to create work order, please try again later.</source>
        <translation>创建工单失败，请稍后重试</translation>
    </message>
    <message>
        <source>Known</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>CEmptyRecordTip</name>
    <message>
        <source>No answer record</source>
        <translation>暂无答题记录</translation>
    </message>
</context>
<context>
    <name>CPublishPanel</name>
    <message>
        <source>Yours:</source>
        <translation>你的答案：</translation>
    </message>
    <message>
        <source>Corrects:</source>
        <translation>正确答案：</translation>
    </message>
    <message>
        <source>Not Answer</source>
        <translation>未作答</translation>
    </message>
</context>
<context>
    <name>CQuestionSheetPanel</name>
    <message>
        <source>SOps</source>
        <translation>单选题</translation>
    </message>
    <message>
        <source>MOps</source>
        <translation>多选题</translation>
    </message>
</context>
<context>
    <name>FormAnswerResult</name>
    <message>
        <source>Answer info</source>
        <translation>答题信息</translation>
    </message>
    <message>
        <source>Another</source>
        <translation>再来一题</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束答题</translation>
    </message>
    <message>
        <source>Answering</source>
        <translation>答题中</translation>
    </message>
    <message>
        <source>Answering...</source>
        <translation>答题中...</translation>
    </message>
    <message>
        <source>Answer End</source>
        <translation>答题结束</translation>
    </message>
    <message>
        <source>Publish Answer</source>
        <translation>公布答案</translation>
    </message>
    <message>
        <source>Hide Answer</source>
        <translation>隐藏答案</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Are you sure end answer?</source>
        <translation>确定结束答题吗？</translation>
    </message>
    <message>
        <source>After the end, students cannot answer.</source>
        <translation>结束后，学生将无法作答。</translation>
    </message>
    <message>
        <source>Are you sure to have another question?</source>
        <translation>确定再来一题吗？</translation>
    </message>
    <message>
        <source>Restarting to answer the question will not save the current question data.</source>
        <translation>重新出题将不会保存当前题目的数据。</translation>
    </message>
</context>
<context>
    <name>FormEndAnswerTip</name>
    <message>
        <source>End of answer, click "Publish Answer" to show analysis card on the student side.Please click "Hide Answer" to close the answer sheet.</source>
        <translation>答题已结束，点击“公布答案”可在学生端展示解析卡，点击“隐藏答案”可关闭答题卡。</translation>
    </message>
</context>
<context>
    <name>FormPartQuestionResult</name>
    <message>
        <source>Statistic</source>
        <translation>统计</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>People:</source>
        <translation>人数：</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>正确率：</translation>
    </message>
    <message>
        <source>Answer:</source>
        <translation>答案：</translation>
    </message>
</context>
<context>
    <name>FormQuestionNavigation</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>FormQuestionSetting</name>
    <message>
        <source>Answer Tool</source>
        <translation>答题器</translation>
    </message>
    <message>
        <source>Click to set the correct answer</source>
        <translation>点击设置正确答案</translation>
    </message>
    <message>
        <source>SPM</source>
        <translation>单题</translation>
    </message>
    <message>
        <source>MPM</source>
        <translation>多题</translation>
    </message>
    <message>
        <source>Pbm</source>
        <translation>题</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>开始答题</translation>
    </message>
    <message>
        <source>Failed to Set Question</source>
        <translation>设置题目失败</translation>
    </message>
</context>
<context>
    <name>FormTotalQuestionResult</name>
    <message>
        <source>Submit Rate</source>
        <translation>提交率</translation>
    </message>
    <message>
        <source>Correct Rate</source>
        <translation>正确率</translation>
    </message>
    <message>
        <source>Submit Num</source>
        <translation>提交人数</translation>
    </message>
</context>
<context>
    <name>CDovivavMainWindow</name>
    <message>
        <source>Group Room</source>
        <translation>小组教室</translation>
    </message>
    <message>
        <source>failed to apply join drill room</source>
        <translation>申请加入小组教室失败</translation>
    </message>
    <message>
        <source>Success to apply, waiting for the teacher's approval.</source>
        <translation>申请成功，等待老师同意</translation>
    </message>
    <message>
        <source>The teacher has added you to the group room, please speak actively</source>
        <translation>老师已将你加入小组教室，请积极发言</translation>
    </message>
    <message>
        <source>The teacher has finished the targeted guidance for you, please continue to study carefully</source>
        <translation>老师已结束对你的针对辅导，请继续认真学习</translation>
    </message>
    <message>
        <source>The teacher has closed the group room</source>
        <translation>老师已关闭小组教室</translation>
    </message>
    <message>
        <source>failed to start self study</source>
        <translation>开始自习任务失败</translation>
    </message>
    <message>
        <source>Start self study error</source>
        <translation>开始自习任务出错</translation>
    </message>
    <message>
        <source>Failed to ready micro lesson</source>
        <translation>微课准备失败</translation>
    </message>
    <message>
        <source>Micro lesson ready error</source>
        <translation>微课准备出错</translation>
    </message>
    <message>
        <source>failed to reopen self study</source>
        <translation>重新打开自习任务失败</translation>
    </message>
    <message>
        <source>Reopen self study error</source>
        <translation>重新打开自习任务出错</translation>
    </message>
    <message>
        <source>You have been forbid chat</source>
        <translation>你已被禁言</translation>
    </message>
    <message>
        <source>Chat message is over limit</source>
        <translation>消息内容超出长度限制</translation>
    </message>
    <message>
        <source>failed to send emotion</source>
        <translation>表情发送失败</translation>
    </message>
    <message>
        <source>failed to open classroom exam</source>
        <translation>打开课堂考试失败</translation>
    </message>
    <message>
        <source>failed to get exam record</source>
        <translation>获取考试记录失败</translation>
    </message>
    <message>
        <source>Teacher has issued the exam paper, please prepare for the exam</source>
        <translation>老师已下发试卷，请做好考试准备</translation>
    </message>
    <message>
        <source>Teacher has announced the exam results</source>
        <translation>老师已公布考试结果</translation>
    </message>
    <message>
        <source>Teacher has hide the exam results</source>
        <translation>老师已隐藏考试结果</translation>
    </message>
    <message>
        <source>The teacher turned on the timer. Please pay attention to the time~~</source>
        <translation>老师开启了计时器，请注意时间哦~~</translation>
    </message>
    <message>
        <source>failed to lssue exam paper</source>
        <translation>下发试卷失败</translation>
    </message>
    <message>
        <source>exam id is invalid</source>
        <translation>考试id无效</translation>
    </message>
    <message>
        <source>failed to get answer basic info</source>
        <translation>获取答题基本信息失败</translation>
    </message>
    <message>
        <source>question id is invalid</source>
        <translation>题目id无效</translation>
    </message>
    <message>
        <source>title is empty</source>
        <translation>题目为空</translation>
    </message>
    <message>
        <source>failed to get answer detail info</source>
        <translation>获取答题详情失败</translation>
    </message>
    <message>
        <source>failed to get user answer info</source>
        <translation>获取学生答案失败</translation>
    </message>
    <message>
        <source>failed to correct answer</source>
        <translation>批改失败</translation>
    </message>
    <message>
        <source>failed to submit answer</source>
        <translation>提交答案失败</translation>
    </message>
    <message>
        <source>failed to end question</source>
        <translation>结束答题失败</translation>
    </message>
    <message>
        <source>Teacher has publish answers</source>
        <translation>老师已公布答案</translation>
    </message>
    <message>
        <source>Teacher has hide answers</source>
        <translation>老师已隐藏答案</translation>
    </message>
    <message>
        <source>Failed to create work order, please try again later.</source>
        <translation>创建工单失败，请稍后重试</translation>
    </message>
    <message>
        <source>Known</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>failed to begin selector</source>
        <translation>开始随机选人失败</translation>
    </message>
    <message>
        <source>failed to select student</source>
        <translation>随机选人失败</translation>
    </message>
    <message>
        <source>failed to close selector</source>
        <translation>关闭随机选人失败</translation>
    </message>
    <message>
        <source>failed to begin competitive answer</source>
        <translation>开始抢答失败</translation>
    </message>
    <message>
        <source>failed to close competitive answer</source>
        <translation>关闭抢答失败</translation>
    </message>
    <message>
        <source>failed to try compete</source>
        <translation>抢答失败</translation>
    </message>
    <message>
        <source>compete failed, version is null.</source>
        <translation>抢答失败，抢答版本为空。</translation>
    </message>
    <message>
        <source>failed to start study room</source>
        <translation>开启自习室失败</translation>
    </message>
    <message>
        <source>failed to reopen study room</source>
        <translation>重新开启自习室失败</translation>
    </message>
    <message>
        <source>failed to lssue exam paper</source>
        <translation>下发试卷失败</translation>
    </message>
    <message>
        <source>failed to get exam committed list</source>
        <translation>获取试卷提交列表失败</translation>
    </message>
    <message>
        <source>the room server did not answer in time</source>
        <translation>教室服务器未及时响应</translation>
    </message>
    <message>
        <source>too many requests are waiting for the room server</source>
        <translation>等待教室服务器响应的请求过多</translation>
    </message>
    <message>
        <source>not connected to the room server</source>
        <translation>未连接到教室服务器</translation>
    </message>
    <message>
        <source>failed to upload screenshot(request timeout)</source>
        <translation>截图上传失败(请求超时)</translation>
    </message>
    <message>
        <source>zero</source>
        <translation>零</translation>
    </message>
    <message>
        <source>one</source>
        <translation>一</translation>
    </message>
    <message>
        <source>two</source>
        <translation>二</translation>
    </message>
    <message>
        <source>three</source>
        <translation>三</translation>
    </message>
    <message>
        <source>four</source>
        <translation>四</translation>
    </message>
    <message>
        <source>five</source>
        <translation>五</translation>
    </message>
    <message>
        <source>six</source>
        <translation>六</translation>
    </message>
    <message>
        <source>seven</source>
        <translation>七</translation>
    </message>
    <message>
        <source>eight</source>
        <translation>八</translation>
    </message>
    <message>
        <source>nine</source>
        <translation>九</translation>
    </message>
</context>
<context>
    <name>CSlideMsgWidget</name>
    <message>
        <source>Do you need to end answer?</source>
        <translation>答题器开启时间过长，是否需要结束？</translation>
    </message>
    <message>
        <source>Do you need to end YQL answer?</source>
        <translation>YQL课件答题时间过长，是否需要结束？</translation>
    </message>
    <message>
        <source>If you do not end the answer, the system will continue to be disabled</source>
        <translation>如不结束答题，系统将继续处于禁言状态</translation>
    </message>
    <message>
        <source>End Now</source>
        <translation>立即结束</translation>
    </message>
    <message>
        <source>Deal Later</source>
        <translation>稍后处理</translation>
    </message>
    <message>
        <source>Goto view</source>
        <translation>前去查看</translation>
    </message>
</context>
<context>
    <name>CStudentListWidget</name>
    <message>
        <source>学生列表</source>
        <translation>学生列表</translation>
    </message>
    <message>
        <source>课堂人数：</source>
        <translation>课堂人数：</translation>
    </message>
    <message>
        <source>本班人数：</source>
        <translation>本班人数：</translation>
    </message>
    <message>
        <source>班级</source>
        <translation>班级</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>只看当前课学生</source>
        <translation>只看当前课学生</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>%1上台</source>
        <translation>%1上台</translation>
    </message>
    <message>
        <source>%1准备</source>
        <translation>%1准备</translation>
    </message>
    <message>
        <source>第%1组上台</source>
        <translation>第%1组上台</translation>
    </message>
    <message>
        <source>开启失败，没有在线学生</source>
        <translation>开启失败，没有在线学生</translation>
    </message>
    <message>
        <source>还没有学生进入课堂哦～</source>
        <translation>还没有学生进入课堂哦～</translation>
    </message>
</context>
<context>
    <name>CCommonSearchEdit</name>
    <message>
        <source>search student</source>
        <translation>搜索学生</translation>
    </message>
</context>
<context>
    <name>CStudentSearchItem</name>
    <message>
        <source>[group %1]</source>
        <translation>[第%1组]</translation>
    </message>
</context>
<context>
    <name>CStudentSearchListWidget</name>
    <message>
        <source>Not Found</source>
        <translation>未找到</translation>
    </message>
</context>
<context>
    <name>CStudentSearchWidget</name>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CAnswerGuidePage</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Muster Roster</source>
        <translation>花名册</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>计时器</translation>
    </message>
    <message>
        <source>Random Selection</source>
        <translation>随机选人</translation>
    </message>
    <message>
        <source>Competitive Answer</source>
        <translation>抢答器</translation>
    </message>
    <message>
        <source>Send RedPackets</source>
        <translation>发红包</translation>
    </message>
    <message>
        <source>Answer Tool</source>
        <translation>答题器</translation>
    </message>
    <message>
        <source>Classroom Exam</source>
        <translation>课堂测验</translation>
    </message>
    <message>
        <source>Little Black Board</source>
        <translation>小黑板</translation>
    </message>
    <message>
        <source>Goods Window</source>
        <translation>商品橱窗</translation>
    </message>
    <message>
        <source>[answer machine] move to this place. After using the answering machine, remember to finish answering</source>
        <translation>【答题器】移到这里啦，使用答题器后，记得结束答题哦</translation>
    </message>
    <message>
        <source>I Known</source>
        <translation>我知道了</translation>
    </message>
</context>
<context>
    <name>CRedPacketsDialog</name>
    <message>
        <source>Send RedPackets</source>
        <translation>发红包</translation>
    </message>
    <message>
        <source>发红包</source>
        <translation>发红包</translation>
    </message>
    <message>
        <source>红包记录</source>
        <translation>红包记录</translation>
    </message>
    <message>
        <source>发放人数</source>
        <translation>发放人数</translation>
    </message>
    <message>
        <source>总金额</source>
        <translation>总金额</translation>
    </message>
    <message>
        <source>%1人</source>
        <translation>%1人</translation>
    </message>
    <message>
        <source>当前为拼手气红包，改为</source>
        <translation>当前为拼手气红包，改为</translation>
    </message>
    <message>
        <source>普通红包</source>
        <translation>普通红包</translation>
    </message>
    <message>
        <source>你还可以发%1次</source>
        <translation>你还可以发%1次</translation>
    </message>
    <message>
        <source>&lt;div style='color:#ffffff;font-size:14px;font-weight:500;'&gt;总金额: &lt;span style='color:#FF9B1A; font-size:14px;'&gt;%1&lt;/span&gt; 棱光币&lt;/div&gt;</source>
        <translation>&lt;div style='color:#ffffff;font-size:14px;font-weight:500;'&gt;总金额: &lt;span style='color:#FF9B1A; font-size:14px;'&gt;%1&lt;/span&gt; 棱光币&lt;/div&gt;</translation>
    </message>
    <message>
        <source>当前为普通红包，改为</source>
        <translation>当前为普通红包，改为</translation>
    </message>
    <message>
        <source>拼手气红包</source>
        <translation>拼手气红包</translation>
    </message>
    <message>
        <source>每人获得</source>
        <translation>每人获得</translation>
    </message>
    <message>
        <source>没有符合条件的学生</source>
        <translation>没有符合条件的学生</translation>
    </message>
    <message>
        <source>数量不能大于%1，不能小于%2</source>
        <translation>数量不能大于%1，不能小于%2</translation>
    </message>
    <message>
        <source>金额不可超过%1，不可低于%2</source>
        <translation>金额不可超过%1，不可低于%2</translation>
    </message>
    <message>
        <source>本课堂发红包次数已用完</source>
        <translation>本课堂发红包次数已用完</translation>
    </message>
    <message>
        <source>请求失败，请重新打开</source>
        <translation>请求失败，请重新打开</translation>
    </message>
    <message>
        <source>请求失败</source>
        <translation>请求失败</translation>
    </message>
    <message>
        <source> 红包发送成功 </source>
        <translation> 红包发送成功 </translation>
    </message>
    <message>
        <source>暂无红包记录</source>
        <translation>暂无红包记录</translation>
    </message>
    <message>
        <source>暂无领取记录</source>
        <translation>暂无领取记录</translation>
    </message>
    <message>
        <source>学生姓名</source>
        <translation>学生姓名</translation>
    </message>
    <message>
        <source>领取时间</source>
        <translation>领取时间</translation>
    </message>
    <message>
        <source>领取数量</source>
        <translation>领取数量</translation>
    </message>
    <message>
        <source>%1/%2页</source>
        <translation>%1/%2页</translation>
    </message>
    <message>
        <source>&lt;div style='color:#f0f0f0;font-size:12px;font-weight:400;'&gt;领取人数: &lt;span style='color:#44D27D; font-size:12px;'&gt;%1&lt;/span&gt;/%2人&lt;/div&gt;</source>
        <translation>&lt;div style='color:#f0f0f0;font-size:12px;font-weight:400;'&gt;领取人数: &lt;span style='color:#44D27D; font-size:12px;'&gt;%1&lt;/span&gt;/%2人&lt;/div&gt;</translation>
    </message>
    <message>
        <source>&lt;div style='color:#f0f0f0;font-size:12px;font-weight:400;'&gt;领取金额: &lt;span style='color:#44D27D; font-size:12px;'&gt;%1&lt;/span&gt;/%2棱光币&lt;/div&gt;</source>
        <translation>&lt;div style='color:#f0f0f0;font-size:12px;font-weight:400;'&gt;领取金额: &lt;span style='color:#44D27D; font-size:12px;'&gt;%1&lt;/span&gt;/%2棱光币&lt;/div&gt;</translation>
    </message>
</context>
<context>
    <name>CToolBarGuidePage</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>[toolbar] move here, mouse click the toolbar to view all classroom tools</source>
        <translation>【工具栏】移到这里啦，鼠标点击工具栏可查看全部课堂工具</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>好的</translation>
    </message>
</context>
<context>
    <name>CPaletteWidget</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Currently in the answering</source>
        <translation>正在答题中</translation>
    </message>
</context>
<context>
    <name>CTutorInLessonToolPanel</name>
    <message>
        <source>Muster Roster</source>
        <translation>花名册</translation>
    </message>
    <message>
        <source> Answering</source>
        <translation> 答题中</translation>
    </message>
    <message>
        <source>Answer Data</source>
        <translation>答题数据</translation>
    </message>
</context>
<context>
    <name>CToolPanel</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Muster Roster</source>
        <translation>花名册</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>计时器</translation>
    </message>
    <message>
        <source>Random Selection</source>
        <translation>随机选人</translation>
    </message>
    <message>
        <source>Competitive Answer</source>
        <translation>抢答器</translation>
    </message>
    <message>
        <source>Send RedPackets</source>
        <translation>发红包</translation>
    </message>
    <message>
        <source>Answer Tool</source>
        <translation>答题器</translation>
    </message>
    <message>
        <source>Classroom Exam</source>
        <translation>课堂测验</translation>
    </message>
    <message>
        <source>Little Black Board</source>
        <translation>小黑板</translation>
    </message>
    <message>
        <source>Goods Window</source>
        <translation>商品橱窗</translation>
    </message>
    <message>
        <source>Group Room</source>
        <translation>小组教室</translation>
    </message>
    <message>
        <source>Study Room</source>
        <translation>自习室</translation>
    </message>
    <message>
        <source>Only possible when more than 2 people are online</source>
        <translation>在线人数超过2人时才可使用</translation>
    </message>
    <message>
        <source>In Exam</source>
        <translation>测验中</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>连线中</translation>
    </message>
    <message>
        <source>SelfStudying</source>
        <translation>自习中</translation>
    </message>
    <message>
        <source>Answering</source>
        <translation>答题中</translation>
    </message>
    <message>
        <source>Answer Data</source>
        <translation>答题数据</translation>
    </message>
    <message>
        <source>Currently in self study room</source>
        <translation>当前正在自习室中</translation>
    </message>
    <message>
        <source>The current self study is not closed, Please close it before starting another.</source>
        <translation>当前自习未关闭，请关闭后再开启新的自习。</translation>
    </message>
    <message>
        <source>The current exam is not closed, Please close it before starting a new exam.</source>
        <translation>当前测验未关闭，请关闭后再开始新的测验。</translation>
    </message>
    <message>
        <source>Currently in the examination</source>
        <translation>当前正在测验中</translation>
    </message>
</context>
<context>
    <name>CScreenShotManager</name>
    <message>
        <source>can't send pictures</source>
        <translation>不能发送图片</translation>
    </message>
    <message>
        <source>Turning off students cannot send pictures</source>
        <translation>已关闭学生禁止发图</translation>
    </message>
    <message>
        <source>Turning on students cannot send pictures</source>
        <translation>已开启学生禁止发图</translation>
    </message>
</context>
<context>
    <name>ImageTool</name>
    <message>
        <source>failed to load image.</source>
        <translation>图片加载失败。</translation>
    </message>
    <message>
        <source>failed to save image.</source>
        <translation>图片保存失败。</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>保存图片</translation>
    </message>
    <message>
        <source>*.jpg;; *.png;; *.bmp</source>
        <translation>*.jpg;; *.png;; *.bmp</translation>
    </message>
</context>
<context>
    <name>CTimerWidget</name>
    <message>
        <source>timer</source>
        <translation>计时器</translation>
    </message>
    <message>
        <source>start time</source>
        <translation>开始计时</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>restart</source>
        <translation>重新开始</translation>
    </message>
</context>
<context>
    <name>FormExamSetting</name>
    <message>
        <source>Choose a test paper and send it to students for self-test</source>
        <translation>选择试卷发送给学生自测</translation>
    </message>
    <message>
        <source>Select Paper</source>
        <translation>选择试卷</translation>
    </message>
    <message>
        <source>No test papers have been added, please add them to the "Paper Library" outside the class</source>
        <translation>还没有添加试卷，请在课外的“试卷库”中添加</translation>
    </message>
    <message>
        <source>Exam Time</source>
        <translation>考试时长</translation>
    </message>
    <message>
        <source>(Range from 5 to 120 minutes)</source>
        <translation>（5-120分钟）</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Lssue Paper</source>
        <translation>下发试卷</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Please input the right duration</source>
        <translation>请输入正确的考试时长</translation>
    </message>
    <message>
        <source>failed to lssue exam paper, please check again.</source>
        <translation>下发试卷失败，请重新检查</translation>
    </message>
    <message>
        <source>failed to save exam paper snapshot.</source>
        <translation>保存试卷快照失败</translation>
    </message>
</context>
<context>
    <name>CExamPaperListItem</name>
    <message>
        <source>%1 questions</source>
        <translation>%1道题</translation>
    </message>
    <message>
        <source>%1 points total</source>
        <translation>共%1分</translation>
    </message>
    <message>
        <source>Current paper cannot be select for it has been under carrage</source>
        <translation>当前试卷已下架，无法选择</translation>
    </message>
    <message>
        <source>Current paper cannot be select for it has been delete</source>
        <translation>当前试卷已删除，无法选择</translation>
    </message>
</context>
<context>
    <name>CExamProgressTip</name>
    <message>
        <source>An exam in progress, and new exam papers cannot be set temporarily</source>
        <translation>考试进行中，暂不能设置新的试卷</translation>
    </message>
</context>
<context>
    <name>FormExamRecord</name>
    <message>
        <source>No exam records for this class</source>
        <translation>本节课暂无考试记录</translation>
    </message>
</context>
<context>
    <name>CExamRecordListView</name>
    <message>
        <source>Paper Name</source>
        <translation>试卷名称</translation>
    </message>
    <message>
        <source>Paper Type</source>
        <translation>考试类型</translation>
    </message>
    <message>
        <source>Exam Progress</source>
        <translation>考试进度</translation>
    </message>
    <message>
        <source>Exam Duration</source>
        <translation>考试时长</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>CExamRecordListItem</name>
    <message>
        <source>ExamOn</source>
        <translation>进行中</translation>
    </message>
    <message>
        <source>ExamEnd</source>
        <translation>已结束</translation>
    </message>
    <message>
        <source>%1min</source>
        <translation>%1分钟</translation>
    </message>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>invalid exam id.[%1]</source>
        <translation>考试id无效.[%1]</translation>
    </message>
</context>
<context>
    <name>FormClassroomExam</name>
    <message>
        <source>Break through the question</source>
        <translation>闯关题</translation>
    </message>
    <message>
        <source>Classroom Exam</source>
        <translation>课堂考试</translation>
    </message>
    <message>
        <source>Exam Setting</source>
        <translation>考试设置</translation>
    </message>
    <message>
        <source>Exam Record</source>
        <translation>考试记录</translation>
    </message>
</context>
<context>
    <name>CExamSettingMenu</name>
    <message>
        <source>Recent Time</source>
        <translation>最近一次</translation>
    </message>
    <message>
        <source>View Data</source>
        <translation>查看数据</translation>
    </message>
    <message>
        <source>Retake Exam</source>
        <translation>重新考试</translation>
    </message>
    <message>
        <source>*Click to open the latest test data*</source>
        <translation>*点击打开最近一次考试数据*</translation>
    </message>
    <message>
        <source>Failed to view exam data</source>
        <translation>查看考试数据失败</translation>
    </message>
</context>
<context>
    <name>CExamDataInfo</name>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>用时</translation>
    </message>
    <message>
        <source>Correcting</source>
        <translation>批改</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>1/1Page</source>
        <translation>1/1页</translation>
    </message>
    <message>
        <source>%1/%2Page</source>
        <translation>%1/%2页</translation>
    </message>
</context>
<context>
    <name>CExamDataListItem</name>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Go to Correct</source>
        <translation>去批改</translation>
    </message>
</context>
<context>
    <name>FormExamCorrecting</name>
    <message>
        <source>Submitted:</source>
        <translation>已提交：</translation>
    </message>
    <message>
        <source>Corrected:</source>
        <translation>已批改：</translation>
    </message>
    <message>
        <source>Class Total:</source>
        <translation>班级总数：</translation>
    </message>
    <message>
        <source>Ren</source>
        <translation>人</translation>
    </message>
    <message>
        <source>No exam data</source>
        <translation>暂无考试数据</translation>
    </message>
    <message>
        <source>You can not correct for answer published</source>
        <translation>答案已公布，不能批改</translation>
    </message>
    <message>
        <source>Students can view after pushlished with correct result</source>
        <translation>批改结果公布后学生可查看</translation>
    </message>
</context>
<context>
    <name>FormCorrectingPanel</name>
    <message>
        <source>Correct Info:</source>
        <translation>批改情况：</translation>
    </message>
    <message>
        <source>Corrected</source>
        <translation>批改完成</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>There is still %1 problem not corrected</source>
        <translation>还有%1道题未批改</translation>
    </message>
</context>
<context>
    <name>CCorrectingDataListItem</name>
    <message>
        <source>Not Correct</source>
        <translation>未批改</translation>
    </message>
    <message>
        <source>Keys:</source>
        <translation>答案：</translation>
    </message>
</context>
<context>
    <name>CStudentToolsWidget</name>
    <message>
        <source>Network error, please try again later.</source>
        <translation>网络错误，请稍后重试。</translation>
    </message>
</context>
<context>
    <name>CRandomSelector</name>
    <message>
        <source>user list is empty</source>
        <translation>用户列表加载错误</translation>
    </message>
</context>
<context>
    <name>FormRandomSelection</name>
    <message>
        <source>Random Selection</source>
        <translation>随机选人</translation>
    </message>
    <message>
        <source>Click handle to start</source>
        <translation>点击手柄开始</translation>
    </message>
    <message>
        <source>All students in the class are offline and cannot be randomly selected</source>
        <translation>课堂内学生已全部离线
无法随机选人</translation>
    </message>
    <message>
        <source>I Known</source>
        <translation>我知道了</translation>
    </message>
    <message>
        <source>StepUp</source>
        <translation>上台</translation>
    </message>
    <message>
        <source>StepDown</source>
        <translation>下台</translation>
    </message>
    <message>
        <source>MicUp</source>
        <translation>连麦</translation>
    </message>
    <message>
        <source>MicDown</source>
        <translation>下麦</translation>
    </message>
</context>
<context>
    <name>CompeteResultPanel</name>
    <message>
        <source>Compete Success</source>
        <translation>抢答成功</translation>
    </message>
    <message>
        <source>NoResponders</source>
        <translation>无人抢答</translation>
    </message>
    <message>
        <source>3s Close</source>
        <translation>3s关闭</translation>
    </message>
    <message>
        <source>%1s Close</source>
        <translation>%1s关闭</translation>
    </message>
    <message>
        <source>StepUp</source>
        <translation>上台</translation>
    </message>
    <message>
        <source>StepDown</source>
        <translation>下台</translation>
    </message>
    <message>
        <source>MicUp</source>
        <translation>连麦</translation>
    </message>
    <message>
        <source>MicDown</source>
        <translation>下麦</translation>
    </message>
</context>
<context>
    <name>FormCompetitiveAnswer</name>
    <message>
        <source>Start ComAnswer</source>
        <translation>开始抢答</translation>
    </message>
    <message>
        <source>CompAnswer</source>
        <translation>抢答</translation>
    </message>
    <message>
        <source>Competing</source>
        <translation>抢答中</translation>
    </message>
    <message>
        <source>Prepare Compete</source>
        <translation>准备抢答</translation>
    </message>
    <message>
        <source>Wait Result</source>
        <translation>等待结果</translation>
    </message>
    <message>
        <source>Failed to Compete</source>
        <translation>抢答失败</translation>
    </message>
</context>
<context>
    <name>CFormSwitchToTutor</name>
    <message>
        <source>waiting for confirmation from multiple tutor</source>
        <translation>正在等待多个班主任确认</translation>
    </message>
    <message>
        <source>If there is no confirmation from the tutor, you can finish the course directly</source>
        <translation>如无班主任确认，可直接结束课程</translation>
    </message>
</context>
<context>
    <name>CFormAgreeSwitchToTutor</name>
    <message>
        <source>application by the lecturer</source>
        <translation>主讲老师申请</translation>
    </message>
    <message>
        <source>Please click to accept the class permission</source>
        <translation>将课堂权限交与您，请点击接受</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>接受</translation>
    </message>
</context>
<context>
    <name>FormMusterRoster</name>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>旧</translation>
    </message>
    <message>
        <source>Sign</source>
        <translation>签到</translation>
    </message>
    <message>
        <source>Muster Roster</source>
        <translation>花名册</translation>
    </message>
    <message>
        <source>Clear permutation</source>
        <translation>清除排序</translation>
    </message>
    <message>
        <source>All Student</source>
        <translation>全部学生</translation>
    </message>
    <message>
        <source>Class Device</source>
        <translation>上课设备</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Signed Status</source>
        <translation>签到状态</translation>
    </message>
    <message>
        <source>Prism Coins</source>
        <translation>棱镜币</translation>
    </message>
    <message>
        <source>Prased Num</source>
        <translation>获赞数</translation>
    </message>
    <message>
        <source>Answer Info</source>
        <translation>答题情况</translation>
    </message>
    <message>
        <source>Prev Page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>No %1/%2 Page</source>
        <translation>第%1/%2页</translation>
    </message>
    <message>
        <source>Online Num: </source>
        <translation>在线人数：</translation>
    </message>
    <message>
        <source>Class Online Num: </source>
        <translation>本班在线人数：</translation>
    </message>
    <message>
        <source>Signed Num: </source>
        <translation>签到人数：</translation>
    </message>
    <message>
        <source>Class Signed Num: </source>
        <translation>本班签到人数：</translation>
    </message>
    <message>
        <source>All Class</source>
        <translation>全部班级</translation>
    </message>
    <message>
        <source>unlimited</source>
        <translation>不限</translation>
    </message>
    <message>
        <source>online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>all device</source>
        <translation>全部设备</translation>
    </message>
    <message>
        <source>Windows PC</source>
        <translation>Windows电脑</translation>
    </message>
    <message>
        <source>Mac PC</source>
        <translation>Mac电脑</translation>
    </message>
    <message>
        <source>Android Phone</source>
        <translation>安卓手机</translation>
    </message>
    <message>
        <source>Android Ipad</source>
        <translation>安卓平板</translation>
    </message>
    <message>
        <source>iOS Phone</source>
        <translation>苹果手机</translation>
    </message>
    <message>
        <source>Applet</source>
        <translation>小程序</translation>
    </message>
    <message>
        <source>Android HD</source>
        <translation>安卓HD</translation>
    </message>
    <message>
        <source>iOS HD</source>
        <translation>iOS HD</translation>
    </message>
    <message>
        <source>onTime</source>
        <translation>准时</translation>
    </message>
    <message>
        <source>beLate</source>
        <translation>迟到</translation>
    </message>
    <message>
        <source>noSign</source>
        <translation>未签到</translation>
    </message>
    <message>
        <source>If the student version displays "old", it means that the current device is not the latest version. If the student can not use the classroom function normally, the student can be reminded to update the client before entering the classroom</source>
        <translation>学员版本显示“旧”，表示当前设备不是最新版本。若学员无法正常使用课堂功能，可提醒学员更新客户端后再进入教室</translation>
    </message>
</context>
<context>
    <name>CMicroVideoPlayerWidget</name>
    <message>
        <source>next section:</source>
        <translation>下一节：</translation>
    </message>
    <message>
        <source>next section</source>
        <translation>下一节</translation>
    </message>
    <message>
        <source>that 's great! You've finished all the videos. Go and try to do the next problem</source>
        <translation>太棒了！你已学完全部视频，去做下面的题目吧</translation>
    </message>
    <message>
        <source>End of play, Go and try to do the next problem</source>
        <translation>播放结束，去做下面的题目吧</translation>
    </message>
    <message>
        <source>go question</source>
        <translation>去做题</translation>
    </message>
    <message>
        <source>that's great! You've learned all the videos</source>
        <translation>太棒了！你已学完全部视频</translation>
    </message>
    <message>
        <source>End of play</source>
        <translation>播放结束</translation>
    </message>
    <message>
        <source>exit microLesson</source>
        <translation>退出微课</translation>
    </message>
</context>
<context>
    <name>AvPlayer</name>
    <message>
        <source>No media</source>
        <translation>无媒体</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
    <message>
        <source>Loaded</source>
        <translation>已加载</translation>
    </message>
    <message>
        <source>Stalled</source>
        <translation>播放卡顿</translation>
    </message>
    <message>
        <source>Buffering...</source>
        <translation>缓冲中...</translation>
    </message>
    <message>
        <source>Buffered</source>
        <translation>已缓冲</translation>
    </message>
    <message>
        <source>End</source>
        <translation>播放结束</translation>
    </message>
    <message>
        <source>Invalid meida</source>
        <translation>无效的媒体</translation>
    </message>
    <message>
        <source>Can not use this renderer</source>
        <translation>无法使用此渲染器</translation>
    </message>
    <message>
        <source>Video renderer is </source>
        <translation>视频渲染器</translation>
    </message>
    <message>
        <source>not availabe on your platform!</source>
        <translation>在您的平台上不可用！</translation>
    </message>
</context>
<context>
    <name>CVideoPlayerWidget</name>
    <message>
        <source>this is video name</source>
        <translation>视频名称</translation>
    </message>
    <message>
        <source>00:00/05:00</source>
        <translation>00:00/05:00</translation>
    </message>
    <message>
        <source>loading...</source>
        <translation>加载中...</translation>
    </message>
    <message>
        <source>video error message</source>
        <translation>视频播放出错</translation>
    </message>
    <message>
        <source>replay</source>
        <translation>重新播放</translation>
    </message>
</context>
<context>
    <name>CAudioPlayerWidget</name>
    <message>
        <source>this is video name</source>
        <translation>视频名称</translation>
    </message>
</context>
<context>
    <name>ApplyConfirmMessage</name>
    <message>
        <source>Group Classroom Notes</source>
        <translation>小组教室说明</translation>
    </message>
    <message>
        <source>In order not to interfere with other students' self-study, the group classroom is an interactive classroom for targeted questions and answers established by the teacher and some students. It supports up to %1 students to join at the same time.If you want to join, after submitting the application, the teacher can enter directly with the consent of the teacher.</source>
        <translation>为了不打扰其他同学自习，小组教室是老师与部分同学建立的针对性答疑互动教室，最多支持%1名同学同时加入。如需加入，提交申请后经老师同意即可直接进入。</translation>
    </message>
    <message>
        <source>In order not to interfere with other students' self-study, the group classroom is an interactive classroom for targeted questions and answers established by the teacher and some students. If you want to join, after submitting the application, the teacher can enter directly with the consent of the teacher.</source>
        <translation>为了不打扰其他同学自习，小组教室是老师与部分同学建立的针对性答疑互动教室。如需加入，提交申请后经老师同意即可直接进入。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Submit apply</source>
        <translation>提交申请</translation>
    </message>
</context>
<context>
    <name>ConnectTipPanel</name>
    <message>
        <source>The lecturer 
 is connecting</source>
        <translation>主讲老师
正在连线中</translation>
    </message>
    <message>
        <source>Group connecting...</source>
        <translation>小组连线中...</translation>
    </message>
    <message>
        <source>Apply join</source>
        <translation>申请加入</translation>
    </message>
    <message>
        <source>Applied</source>
        <translation>已申请</translation>
    </message>
    <message>
        <source>You could not apply to join when you are in the exam</source>
        <translation>考试中，暂不能申请加入</translation>
    </message>
    <message>
        <source>You could not apply to join when you are in micro lesson</source>
        <translation>微课学习中，暂不能申请加入</translation>
    </message>
    <message>
        <source>Please apply to join after completing the exam</source>
        <translation>请完成考试后再申请加入</translation>
    </message>
</context>
<context>
    <name>FormNetworkDetect</name>
    <message>
        <source>Network</source>
        <translation>网络状况良好</translation>
    </message>
    <message>
        <source>net bad?</source>
        <translation>网络不好?看这里</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>网络延时</translation>
    </message>
    <message>
        <source>Packet Loss</source>
        <translation>丢包率</translation>
    </message>
    <message>
        <source>Network Detecting</source>
        <translation>网络检测中</translation>
    </message>
    <message>
        <source>state great</source>
        <translation>网络状态非常好</translation>
    </message>
    <message>
        <source>state fine</source>
        <translation>网络状态良好</translation>
    </message>
    <message>
        <source>state bad</source>
        <translation>网络状态差</translation>
    </message>
</context>
<context>
    <name>FormMicrophoneDetect</name>
    <message>
        <source>Micro</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>micro bad?</source>
        <translation>麦克风有问题?戳这里</translation>
    </message>
    <message>
        <source>Talk to see if there are fluctuations</source>
        <translation>说说话，看一下是否有波动?</translation>
    </message>
    <message>
        <source>Microphone Detecting</source>
        <translation>麦克风检测中</translation>
    </message>
</context>
<context>
    <name>FormSpeakerDetect</name>
    <message>
        <source>Speaker</source>
        <translation>扬声器</translation>
    </message>
    <message>
        <source>speaker bad?</source>
        <translation>听不到声音?戳这里</translation>
    </message>
    <message>
        <source>click to test</source>
        <translation>点击测试扬声器</translation>
    </message>
</context>
<context>
    <name>FormCameraDetect</name>
    <message>
        <source>Camera</source>
        <translation>摄像头</translation>
    </message>
</context>
<context>
    <name>FormTabletDetect</name>
    <message>
        <source>Tablet</source>
        <translation>手写板设备</translation>
    </message>
    <message>
        <source>click buttons with tablet.</source>
        <translation>请用手写板点击以下按钮</translation>
    </message>
</context>
<context>
    <name>FormDeviceDetect</name>
    <message>
        <source>Device Detect</source>
        <translation>设备检测</translation>
    </message>
    <message>
        <source>Redetect</source>
        <translation>重新检测</translation>
    </message>
    <message>
        <source>Detected</source>
        <translation>完成检测</translation>
    </message>
    <message>
        <source>Please refer to the following reasons for poor network:
1. It is recommended to use limited network, which is more stable than WiFi class determine the process;
2. It is recommended to close other network videos or filesdownload tools;
3. It is recommended to use the network of China Unicom or telecom and other large operators Network service;</source>
        <translation>网络差,请参考以下原因：
1.建议使用有线网络,比WIFI上课更稳
定流程；
2.建议关闭其他下其他网络视频或文件
下载工具；
3.建议使用联通或电信等大运营商的网
络服务；</translation>
    </message>
    <message>
        <source>There is a problem with the microphone,please refer to the following reasons:
1.Microphone is connected and turned on;
2. Confirm that the speaker volume has been adjusted to a large enough volume;
3. Try to plug in the microphone again or replace the socket;
4. Speak into the microphone when trying to test;</source>
        <translation>麦克风有问题,请参考以下原因：
1.麦克风已连接并开启；
2.确认扬声器音量已经调到足够大；
3.尝试重新插麦克风或更换插口；
4.尝试测试时对着麦克风说话；</translation>
    </message>
    <message>
        <source>There is a problem with the microphone. You can try:
1. Plug and unplug the loudspeaker again;
2. Select new equipment;</source>
        <translation>扬声器有问题,您可尝试：
1.重新插拔扬声器；
2.选择新设备；</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>无数据</translation>
    </message>
</context>
<context>
    <name>FormWorkOrderChat</name>
    <message>
        <source>Online Help</source>
        <translation>在线求助</translation>
    </message>
</context>
<context>
    <name>FormFeedbackResult</name>
    <message>
        <source>Confirm Result</source>
        <translation>确认结果</translation>
    </message>
    <message>
        <source>1.Please select the result</source>
        <translation>1.请选择处理结果</translation>
    </message>
    <message>
        <source>2.Please rate this staff service</source>
        <translation>2.请为本次服务评分</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>You applied for help at </source>
        <translation>您于 </translation>
    </message>
    <message>
        <source> and reported that</source>
        <translation> 申请帮助，反馈的问题</translation>
    </message>
    <message>
        <source>Question Type: </source>
        <translation>问题类型：</translation>
    </message>
    <message>
        <source>Handle Result: </source>
        <translation>处理结果：</translation>
    </message>
    <message>
        <source>Solved</source>
        <translation>已解决</translation>
    </message>
    <message>
        <source>External reasons cannot be solved remotely (network, hardware, etc.)</source>
        <translation>外部原因无法远程解决（网络、硬件等）</translation>
    </message>
    <message>
        <source>Unresolved, the problem still exists</source>
        <translation>未解决，问题依然存在</translation>
    </message>
    <message>
        <source>False positives, no exceptions</source>
        <translation>误报，没有异常</translation>
    </message>
    <message>
        <source>Submit failed</source>
        <translation>提交失败</translation>
    </message>
    <message>
        <source>Submit success</source>
        <translation>提交成功</translation>
    </message>
</context>
<context>
    <name>FormAbout</name>
    <message>
        <source>About</source>
        <translation>关于我们</translation>
    </message>
    <message>
        <source>Version V STU %1</source>
        <translation>版本号 V STU %1</translation>
    </message>
    <message>
        <source>Version V TEC %1</source>
        <translation>版本号 V TEC %1</translation>
    </message>
</context>
<context>
    <name>CSettingWidget</name>
    <message>
        <source>Effect setting</source>
        <translation>音效设置</translation>
    </message>
    <message>
        <source>enable praise effect</source>
        <translation>开启点赞音效</translation>
    </message>
    <message>
        <source>Answer Setting</source>
        <translation>答题设置</translation>
    </message>
    <message>
        <source>answer to auto forbid chat</source>
        <translation>答题器开启自动禁言</translation>
    </message>
    <message>
        <source>YQL answer to auto forbid chat</source>
        <translation>yql课件答题开启自动禁言</translation>
    </message>
    <message>
        <source>Open answer auto forbid chat success.</source>
        <translation>开启答题器自动禁言成功</translation>
    </message>
    <message>
        <source>Close answer auto forbid chat success</source>
        <translation>关闭答题器自动禁言成功</translation>
    </message>
    <message>
        <source>failed to open answer auto forbid chat</source>
        <translation>开启答题器自动禁言失败</translation>
    </message>
    <message>
        <source>failed to close answer auto forbid chat</source>
        <translation>关闭答题器自动禁言失败</translation>
    </message>
    <message>
        <source>Open YQL answer auto forbid chat success.</source>
        <translation>开启YQL课件答题器自动禁言成功</translation>
    </message>
    <message>
        <source>Close YQL answer auto forbid chat success</source>
        <translation>关闭YQL课件答题器自动禁言成功</translation>
    </message>
    <message>
        <source>failed to open YQL answer auto forbid chat</source>
        <translation>开启YQL课件答题器自动禁言失败</translation>
    </message>
    <message>
        <source>failed to close YQL answer auto forbid chat</source>
        <translation>关闭YQL课件答题器自动禁言失败</translation>
    </message>
</context>
<context>
    <name>CStarScoreWidget</name>
    <message>
        <source>Too Poor</source>
        <translation>很差</translation>
    </message>
    <message>
        <source>Not Good</source>
        <translation>较差</translation>
    </message>
    <message>
        <source>SoSo</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Not Bad</source>
        <translation>不错</translation>
    </message>
    <message>
        <source>Awesome</source>
        <translation>很棒</translation>
    </message>
</context>
<context>
    <name>CHelpSelfCheck</name>
    <message>
        <source>Good</source>
        <translation>良好</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>异常</translation>
    </message>
    <message>
        <source>Please close other applications or change to a better device.</source>
        <translation>请关闭其他应用程序或更换性能更好的设备。</translation>
    </message>
    <message>
        <source>Please close other applications, or reopen the application.</source>
        <translation>请关闭其他应用程序，或重新打开客户端。</translation>
    </message>
    <message>
        <source>Please turn off other devices.</source>
        <translation>请关闭其他占用网络的设备。</translation>
    </message>
    <message>
        <source>Please check the network.</source>
        <translation>请检查网络。</translation>
    </message>
    <message>
        <source>your microphone connection is not good. Please try again.</source>
        <translation>您的麦克风连接异常，请重试。</translation>
    </message>
    <message>
        <source>Your current client version is lower, please update.</source>
        <translation>您当前的客户端版本较低，请更新。</translation>
    </message>
    <message>
        <source>your CPU is ok, goto lesson</source>
        <translation>您的CPU状态良好，可以上课</translation>
    </message>
    <message>
        <source>your memory is good, goto lesson</source>
        <translation>您的内存状态良好，可以上课</translation>
    </message>
    <message>
        <source>your nerwork is good, goto lesson</source>
        <translation>您的网络状态良好，可以上课</translation>
    </message>
    <message>
        <source>your microphone is good, goto lesson</source>
        <translation>您的麦克风状态良好，可以上课</translation>
    </message>
    <message>
        <source>your system version normal.</source>
        <translation>您的系统版本正常。</translation>
    </message>
    <message>
        <source>your exe version normal.</source>
        <translation>您的客户端版本正常。</translation>
    </message>
</context>
<context>
    <name>FormDeviceInfo</name>
    <message>
        <source>CPU Utilization</source>
        <translation>CPU使用率</translation>
    </message>
    <message>
        <source>Memory Avaliable</source>
        <translation>可用内存</translation>
    </message>
    <message>
        <source>Network Delay</source>
        <translation>网络延迟</translation>
    </message>
    <message>
        <source>Service Delay</source>
        <translation>服务延迟</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>System Version</source>
        <translation>系统版本</translation>
    </message>
    <message>
        <source>Exe Version</source>
        <translation>客户端版本</translation>
    </message>
    <message>
        <source>Device Info</source>
        <translation>设备信息</translation>
    </message>
    <message>
        <source>You can also try to re-enter the classroom</source>
        <translation>您也可以尝试重新进入教室</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线求助</translation>
    </message>
</context>
<context>
    <name>FormCommonQuestion</name>
    <message>
        <source>Common Question</source>
        <translation>常见问题</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线求助</translation>
    </message>
    <message>
        <source>Device Info</source>
        <translation>设备信息</translation>
    </message>
</context>
<context>
    <name>CExpandContractWidget</name>
    <message>
        <source>%1 Useful</source>
        <translation>%1 有用</translation>
    </message>
    <message>
        <source>%1 Useless</source>
        <translation>%1 没用</translation>
    </message>
    <message>
        <source>Thank you for your support</source>
        <translation>感谢您的支持</translation>
    </message>
    <message>
        <source>we will hard word to help you next time</source>
        <translation>我们会继续努力，下次更好地帮到您</translation>
    </message>
</context>
<context>
    <name>CCommonTipDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>FormOnlineHelp</name>
    <message>
        <source>Online Help</source>
        <translation>在线求助</translation>
    </message>
    <message>
        <source>Please select question type</source>
        <translation>请选择问题类型</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>音视频</translation>
    </message>
    <message>
        <source>PPT</source>
        <translation>课件</translation>
    </message>
    <message>
        <source>Offline Caton</source>
        <translation>掉线卡顿</translation>
    </message>
    <message>
        <source>Other Question</source>
        <translation>其他问题</translation>
    </message>
    <message>
        <source>Detailed description of the problem, at least 5 words</source>
        <translation>请详细描述您遇到的问题，至少5个字</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>The system detects that your device is OK. You can try to reenter.</source>
        <translation>系统检测到您的设备正常，您可以尝试重新进入教室。</translation>
    </message>
</context>
<context>
    <name>CHttpDownload</name>
    <message>
        <source>download</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>CReplayWidget</name>
    <message>
        <source>YqYav</source>
        <translation>YqYav</translation>
    </message>
</context>
<context>
    <name>YqYavCore::RequestTask</name>
    <message>
        <source>No network access.</source>
        <translation>无法访问网络。</translation>
    </message>
    <message>
        <source>The answer is larger than %1 bytes.</source>
        <translation>应答超过%1字节。</translation>
    </message>
    <message>
        <source>HTTP status %1 %2</source>
        <translation>HTTP状态 %1 %2</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>请求超时</translation>
    </message>
    <message>
        <source>User canceled.</source>
        <translation>用户已取消。</translation>
    </message>
</context>
<context>
    <name>YqYavCore::Task</name>
    <message>
        <source>Cancelled.</source>
        <translation>已取消。</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>请求超时</translation>
    </message>
</context>
<context>
    <name>CStudyTaskSetting</name>
    <message>
        <source>An exam paper has been selected, the total time is %1 minutes</source>
        <translation>已选择试卷，总时长%1分钟</translation>
    </message>
    <message>
        <source>Break through the question (optional)</source>
        <translation>闯关刷题（选填）</translation>
    </message>
    <message>
        <source>Fine micro-class learning (optional)</source>
        <translation>精品微课学习（选填）</translation>
    </message>
    <message>
        <source>Free self-study(required)</source>
        <translation>自由自习（必选）</translation>
    </message>
    <message>
        <source>Modifying</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Multiple course content can be selected for students to study</source>
        <translation>可选择多个课程内容供学生学习</translation>
    </message>
    <message>
        <source>Multiple tasks can be selected</source>
        <translation>可多选任务</translation>
    </message>
    <message>
        <source>Selecting</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Self-Study</source>
        <translation>开始自习</translation>
    </message>
    <message>
        <source>Students arrange learning tasks on their own</source>
        <translation>学生自主安排学习任务</translation>
    </message>
    <message>
        <source>Study Room</source>
        <translation>自习室</translation>
    </message>
    <message>
        <source>You can choose a test paper and send it to students for self-test</source>
        <translation>可选择一份试卷发给学生自测</translation>
    </message>
    <message>
        <source>You have choose %1 courses</source>
        <translation>已选择%1个课程</translation>
    </message>
    <message>
        <source>You have choose %1 courses, and total duration %2</source>
        <translation>已选择%1个课程，总时长%2</translation>
    </message>
    <message>
        <source>failed to lssue exam paper, please check again.</source>
        <translation>下发试卷失败，请重新检查。</translation>
    </message>
    <message>
        <source>failed to ready micro lecture, please check again.</source>
        <translation>微课准备失败，请重新检查。</translation>
    </message>
    <message>
        <source>failed to save exam paper snapshot.</source>
        <translation>保存试卷快照失败。</translation>
    </message>
    <message>
        <source>failed to save micro lecture snapshot.</source>
        <translation>保存微课快照失败。</translation>
    </message>
</context>
<context>
    <name>CStudySettingMenu</name>
    <message>
        <source>*Click to open the latest study data*</source>
        <translation>*点击打开最近一次自习数据*</translation>
    </message>
    <message>
        <source>Failed to view self-study data</source>
        <translation>查看自习数据失败</translation>
    </message>
    <message>
        <source>ReStudy</source>
        <translation>重新自习</translation>
    </message>
    <message>
        <source>Recent Time</source>
        <translation>最近一次</translation>
    </message>
    <message>
        <source>View Data</source>
        <translation>查看数据</translation>
    </message>
</context>
<context>
    <name>CMicroLectureSetting</name>
    <message>
        <source>At most %1 content can be selected</source>
        <translation>最多可选择%1个内容</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Current Video cannot be select for it has been deleted</source>
        <translation>当前视频已被删除，无法选择</translation>
    </message>
    <message>
        <source>Current Video cannot be select for it is invalid</source>
        <translation>当前视频已失效，无法选择</translation>
    </message>
    <message>
        <source>Failed to get microlecture list [%1]</source>
        <translation>获取微课列表失败[%1]</translation>
    </message>
    <message>
        <source>Failed to get microlecture list [404]</source>
        <translation>获取微课列表失败[404]</translation>
    </message>
    <message>
        <source>Fine micro-class learning</source>
        <translation>精品微课学习</translation>
    </message>
    <message>
        <source>Multiple course content can be selected for students to study</source>
        <translation>可选择多个课程内容供学生学习</translation>
    </message>
    <message>
        <source>please add them to the "MicroLesson Library" outside the class</source>
        <translation>请在课外将微课添加到“微课库”</translation>
    </message>
</context>
<context>
    <name>CSelectButton</name>
    <message>
        <source>%1人</source>
        <translation>%1人</translation>
    </message>
</context>
<context>
    <name>CPopupSelectWidget</name>
    <message>
        <source>全部学生</source>
        <translation>全部学生</translation>
    </message>
    <message>
        <source>本题正确的学生</source>
        <translation>本题正确的学生</translation>
    </message>
    <message>
        <source>答题准确率100%的学生</source>
        <translation>答题准确率100%的学生</translation>
    </message>
    <message>
        <source>答题准确率超过80%的学生</source>
        <translation>答题准确率超过80%的学生</translation>
    </message>
</context>
<context>
    <name>CEditMoneyWidget</name>
    <message>
        <source>棱光币</source>
        <translation>棱光币</translation>
    </message>
</context>
<context>
    <name>CRedPacketsResultItem</name>
    <message>
        <source>手气最佳</source>
        <translation>手气最佳</translation>
    </message>
</context>
<context>
    <name>CNoDataArrowWidget</name>
    <message>
        <source>本堂课你还未发红包</source>
        <translation>本堂课你还未发红包</translation>
    </message>
</context>
<context>
    <name>CRedPacketsMenu</name>
    <message>
        <source>发红包</source>
        <translation>发红包</translation>
    </message>
    <message>
        <source>红包历史</source>
        <translation>红包历史</translation>
    </message>
    <message>
        <source>暂无红包历史记录</source>
        <translation>暂无红包历史记录</translation>
    </message>
</context>
<context>
    <name>CSendRedPacketsDialog</name>
    <message>
        <source>发红包</source>
        <translation>发红包</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>本题正确的学生</source>
        <translation>本题正确的学生</translation>
    </message>
    <message>
        <source>答题准确率<byte value="xd"/>
100%</source>
        <translation>答题准确率<byte value="xd"/>
100%</translation>
    </message>
    <message>
        <source>答题准确率超过<byte value="xd"/>
80%</source>
        <translation>答题准确率超过<byte value="xd"/>
80%</translation>
    </message>
    <message>
        <source>红包数量</source>
        <translation>红包数量</translation>
    </message>
    <message>
        <source>总金额</source>
        <translation>总金额</translation>
    </message>
    <message>
        <source>棱光币</source>
        <translation>棱光币</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>你还可以发%1次</source>
        <translation>你还可以发%1次</translation>
    </message>
    <message>
        <source>%1学生</source>
        <translation>%1学生</translation>
    </message>
    <message>
        <source>金额不可超过%1，不可低于%2</source>
        <translation>金额不可超过%1，不可低于%2</translation>
    </message>
    <message>
        <source>请求失败，请重新打开</source>
        <translation>请求失败，请重新打开</translation>
    </message>
    <message>
        <source>请求失败</source>
        <translation>请求失败</translation>
    </message>
    <message>
        <source> 红包发送成功 </source>
        <translation> 红包发送成功 </translation>
    </message>
</context>
<context>
    <name>CSpecificRedPackets</name>
    <message>
        <source>发送</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>发送数量不得超过%1</source>
        <translation>发送数量不得超过%1</translation>
    </message>
    <message>
        <source>最多可发%1棱光币</source>
        <translation>最多可发%1棱光币</translation>
    </message>
    <message>
        <source>本堂课发送红包次数已用完</source>
        <translation>本堂课发送红包次数已用完</translation>
    </message>
    <message>
        <source>红包发送成功</source>
        <translation>红包发送成功</translation>
    </message>
    <message>
        <source>请求失败，请重新打开</source>
        <translation>请求失败，请重新打开</translation>
    </message>
</context>
<context>
    <name>CRedPacketsHistoryDialog</name>
    <message>
        <source>红包历史记录</source>
        <translation>红包历史记录</translation>
    </message>
    <message>
        <source>本堂课你还未发红包</source>
        <translation>本堂课你还未发红包</translation>
    </message>
    <message>
        <source> 的红包</source>
        <translation> 的红包</translation>
    </message>
    <message>
        <source>暂无人领取红包</source>
        <translation>暂无人领取红包</translation>
    </message>
    <message>
        <source>红包领取情况:</source>
        <translation>红包领取情况:</translation>
    </message>
    <message>
        <source>请求失败，请重新打开</source>
        <translation>请求失败，请重新打开</translation>
    </message>
    <message>
        <source>请求失败</source>
        <translation>请求失败</translation>
    </message>
</context>
<context>
    <name>RedPackets</name>
    <message>
        <source>红包金额过大</source>
        <translation>红包金额过大</translation>
    </message>
    <message>
        <source>距离上一次发红包超过1分钟才能发哦</source>
        <translation>距离上一次发红包超过1分钟才能发哦</translation>
    </message>
    <message>
        <source>红包次数已用完</source>
        <translation>红包次数已用完</translation>
    </message>
    <message>
        <source>发送失败，当前学生已离线</source>
        <translation>发送失败，当前学生已离线</translation>
    </message>
    <message>
        <source>请求失败</source>
        <translation>请求失败</translation>
    </message>
</context>
<context>
    <name>CSpuSettingWidget</name>
    <message>
        <source>goods window</source>
        <translation>商品橱窗</translation>
    </message>
    <message>
        <source>resetting</source>
        <translation>重新设置</translation>
    </message>
    <message>
        <source>*reset will close the current window*</source>
        <translation>*重新设置将关闭当前橱窗*</translation>
    </message>
</context>
</TS>
